"""FAT disk images for the machine, made with mkfs.fat and mtools."""

import os
import subprocess


def make_fat_image(path, size_mib, label, files=None):
    """Creates a FAT image of `size_mib` MiB at `path` holding `files`, a
    map of path in the image ("EFI/BOOT/BOOTX64.EFI") to a host file or
    bytes. Creates it afresh each time."""
    if os.path.exists(path):
        os.remove(path)
    subprocess.run(["mkfs.fat", "-C", "-n", label[:11], path,
                    str(size_mib * 1024)], check=True,
                   stdout=subprocess.DEVNULL)
    for image_path, content in sorted((files or {}).items()):
        add_file(path, image_path, content)


def add_file(image, image_path, content):
    """Copies `content` (a host path or bytes) into the FAT `image` at
    `image_path`, making its folders."""
    parts = image_path.strip("/").split("/")
    folder = ""
    for part in parts[:-1]:
        folder += "/" + part
        subprocess.run(["mmd", "-D", "s", "-i", image, "::" + folder],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    target = "::/" + "/".join(parts)
    if isinstance(content, (bytes, bytearray)):
        subprocess.run(["mcopy", "-o", "-i", image, "-", target],
                       input=bytes(content), check=True)
    else:
        subprocess.run(["mcopy", "-o", "-i", image, str(content), target],
                       check=True)


def list_files(image):
    """The paths of every file in the FAT `image`."""
    out = subprocess.run(["mdir", "-/", "-b", "-i", image, "::/"],
                         check=True, capture_output=True, text=True).stdout
    return sorted(line.strip()[2:] for line in out.splitlines()
                  if line.strip() and not line.strip().endswith("/"))


def read_file(image, image_path):
    """The bytes of the file at `image_path` in the FAT `image`, or None
    when it has none."""
    out = subprocess.run(["mcopy", "-n", "-i", image, "::/" + image_path.strip("/"), "-"],
                         capture_output=True)
    return out.stdout if out.returncode == 0 else None
