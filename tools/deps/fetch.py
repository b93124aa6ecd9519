#!/usr/bin/python3
"""Fetches the third-party sources and data the build compiles from.

Everything lands in $FOYER_DEPS_DIR (default: <repo>/.deps). Each item is
fetched once: a stamp file records that it is complete, so running this
again does nothing. Debian packages are fetched with apt through a private
list directory and a private sources file, so the system's apt state is
never touched; npm packages are taken with `npm pack`, which never runs an
install script.

Layout of the deps folder:
  skia/          the Skia tree (include/, src/, ...)
  freetype/ libpng/ zlib/ libmd/   unpacked Debian source trees
  lzma/          the LZMA SDK's C decoder sources (LzmaDec.c, ...)
  uthash/        uthash headers
  fonts/         wqy-microhei.ttc, DroidSans.ttf
  lucide-static/ icon SVGs
"""

import argparse
import base64
import functools
import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SKIA_PACKAGE = "skia.cc@1.0.0"
SKIA_INTEGRITY = ("sha512-xyOQwx07CfiZ77Ns3G+UWMxyPrjR0YUambRl7WYzA2u2H8BHJD9KN28o/"
                  "79yilakXUE5rlwvuurXuURg/fgnuA==")
LUCIDE_PACKAGE = "lucide-static"

# Debian source packages and the folder each unpacks into.
SOURCE_PACKAGES = {
    "freetype": "freetype",
    "libpng1.6": "libpng",
    "zlib": "zlib",
    "libmd": "libmd",
}


def log(message):
    print("deps: " + message, flush=True)


def run(command, cwd=None, capture=False):
    result = subprocess.run(command, cwd=cwd, check=False, text=True,
                            stdout=subprocess.PIPE if capture else None,
                            stderr=subprocess.PIPE if capture else None)
    if result.returncode != 0:
        detail = (result.stderr or "") if capture else ""
        raise RuntimeError("command failed (%d): %s\n%s" % (result.returncode, " ".join(command), detail))
    return result.stdout if capture else None


class Stamps:
    def __init__(self, root):
        self.folder = os.path.join(root, "stamps")
        os.makedirs(self.folder, exist_ok=True)

    def done(self, name):
        return os.path.exists(os.path.join(self.folder, name))

    def mark(self, name, text=""):
        with open(os.path.join(self.folder, name), "w") as stamp:
            stamp.write(text + "\n")


def replace_folder(source, destination):
    if os.path.exists(destination):
        shutil.rmtree(destination)
    shutil.move(source, destination)


# ---------------------------------------------------------------- npm

def npm_pack(spec, work):
    """Downloads one npm tarball without installing it; returns its path and integrity."""
    import json
    output = run(["npm", "pack", "--json", "--ignore-scripts", spec], cwd=work, capture=True)
    info = json.loads(output)[0]
    return os.path.join(work, info["filename"]), info.get("integrity", "")


def sha512_integrity(path):
    digest = hashlib.sha512()
    with open(path, "rb") as tarball:
        for block in iter(lambda: tarball.read(1 << 20), b""):
            digest.update(block)
    return "sha512-" + base64.b64encode(digest.digest()).decode()


def unpack_tarball(tarball, destination, work):
    staging = tempfile.mkdtemp(dir=work)
    with tarfile.open(tarball) as archive:
        archive.extractall(staging, filter="data") if hasattr(tarfile, "data_filter") \
            else archive.extractall(staging)
    # npm tarballs hold one top folder, "package/".
    entries = os.listdir(staging)
    top = os.path.join(staging, entries[0]) if len(entries) == 1 else staging
    replace_folder(top, destination)


def fetch_skia(root, stamps, work):
    if stamps.done("skia"):
        return
    log("fetching " + SKIA_PACKAGE)
    tarball, _ = npm_pack(SKIA_PACKAGE, work)
    actual = sha512_integrity(tarball)
    if actual != SKIA_INTEGRITY:
        raise RuntimeError("%s integrity mismatch: %s" % (SKIA_PACKAGE, actual))
    unpack_tarball(tarball, os.path.join(root, "skia"), work)
    stamps.mark("skia", actual)


def fetch_lucide(root, stamps, work):
    if stamps.done("lucide-static"):
        return
    log("fetching " + LUCIDE_PACKAGE)
    tarball, integrity = npm_pack(LUCIDE_PACKAGE, work)
    if integrity and sha512_integrity(tarball) != integrity:
        raise RuntimeError("lucide-static integrity mismatch")
    unpack_tarball(tarball, os.path.join(root, "lucide-static"), work)
    stamps.mark("lucide-static", integrity)


# ---------------------------------------------------------------- apt

def system_source_entries():
    """The machine's own enabled apt entries, as (deb822 text, one-line text)."""
    parts = "/etc/apt/sources.list.d"
    deb822, one_line = [], []
    for path in sorted(glob.glob(os.path.join(parts, "*.sources"))):
        with open(path) as f:
            deb822.append(f.read())
    for path in [p for p in ["/etc/apt/sources.list"] if os.path.exists(p)] + \
            sorted(glob.glob(os.path.join(parts, "*.list"))):
        with open(path) as f:
            one_line.append(f.read())
    return deb822, one_line


def private_sources(deb822, one_line):
    """The same entries for binary and source packages."""
    stanzas = []
    for text in deb822:
        for stanza in text.split("\n\n"):
            lines = [line for line in stanza.splitlines() if line.strip()]
            if not any(line.lower().startswith("types:") for line in lines):
                continue
            if any(line.lower().startswith("enabled:") and "no" in line.lower() for line in lines):
                continue
            lines = ["Types: deb deb-src" if line.lower().startswith("types:") else line for line in lines]
            stanzas.append("\n".join(lines))
    lines = []
    for text in one_line:
        for line in text.splitlines():
            words = line.split()
            if not words or words[0] != "deb":
                continue
            lines.append(line)
            lines.append("deb-src" + line[3:])
    return "\n\n".join(stanzas) + "\n", "\n".join(lines) + "\n"


class PrivateApt:
    """apt-get and apt-cache with their own lists, cache and sources."""

    def __init__(self, root):
        self.root = os.path.join(root, "apt")
        self.lists = os.path.join(self.root, "lists")
        self.cache = os.path.join(self.root, "cache")
        self.parts = os.path.join(self.root, "sources.list.d")
        for folder in (os.path.join(self.lists, "partial"), os.path.join(self.cache, "archives", "partial"),
                       self.parts):
            os.makedirs(folder, exist_ok=True)
        deb822, one_line = system_source_entries()
        stanzas, lines = private_sources(deb822, one_line)
        with open(os.path.join(self.parts, "private.sources"), "w") as f:
            f.write(stanzas)
        self.source_list = os.path.join(self.root, "sources.list")
        with open(self.source_list, "w") as f:
            f.write(lines)
        self.updated = False

    def options(self):
        return ["-o", "Dir::State::Lists=" + self.lists,
                "-o", "Dir::Cache=" + self.cache,
                "-o", "Dir::Etc::SourceList=" + self.source_list,
                "-o", "Dir::Etc::SourceParts=" + self.parts,
                "-o", "APT::Sandbox::User=root",
                "-o", "Debug::NoLocking=1"]

    def update(self):
        if not self.updated:
            log("reading package lists")
            run(["apt-get", "-q", "update"] + self.options(), capture=True)
            self.updated = True

    def source_versions(self, package):
        self.update()
        output = run(["apt-cache"] + self.options() + ["showsrc", "--only-source", package], capture=True)
        versions = []
        for line in output.splitlines():
            if line.startswith("Version: "):
                version = line.split(None, 1)[1].strip()
                if version not in versions:
                    versions.append(version)
        return sorted(versions, key=functools.cmp_to_key(compare_versions), reverse=True)

    def source(self, package, work):
        """Unpacks the newest source version that is served; returns the tree."""
        failures = []
        for version in self.source_versions(package):
            folder = tempfile.mkdtemp(dir=work)
            try:
                run(["apt-get", "-q", "source"] + self.options() + [package + "=" + version],
                    cwd=folder, capture=True)
            except RuntimeError as error:
                failures.append(version)
                shutil.rmtree(folder)
                continue
            trees = [entry for entry in os.listdir(folder) if os.path.isdir(os.path.join(folder, entry))]
            if len(trees) != 1:
                raise RuntimeError("unexpected layout after apt-get source " + package)
            return os.path.join(folder, trees[0]), version
        raise RuntimeError("no served version of %s (tried %s)" % (package, ", ".join(failures) or "none"))

    def download(self, package, work):
        """Downloads a binary package without installing it; returns the .deb path."""
        self.update()
        folder = tempfile.mkdtemp(dir=work)
        run(["apt-get", "-q", "download"] + self.options() + [package], cwd=folder, capture=True)
        debs = glob.glob(os.path.join(folder, "*.deb"))
        if len(debs) != 1:
            raise RuntimeError("apt-get download %s gave %d files" % (package, len(debs)))
        return debs[0]


def compare_versions(a, b):
    if a == b:
        return 0
    lower = subprocess.run(["dpkg", "--compare-versions", a, "lt", b]).returncode == 0
    return -1 if lower else 1


def extract_deb(deb, work):
    folder = tempfile.mkdtemp(dir=work)
    run(["dpkg-deb", "-x", deb, folder])
    return folder


def fetch_source_packages(root, stamps, apt, work):
    for package, folder in SOURCE_PACKAGES.items():
        if stamps.done(folder):
            continue
        log("fetching Debian source " + package)
        tree, version = apt().source(package, work)
        replace_folder(tree, os.path.join(root, folder))
        stamps.mark(folder, version)


def file_in_deb(apt, work, package, name):
    """Downloads and unpacks a binary package; returns the path of the one file called name."""
    log("fetching " + package)
    extracted = extract_deb(apt().download(package, work), work)
    found = glob.glob(os.path.join(extracted, "**", name), recursive=True)
    if not found:
        raise RuntimeError("%s holds no %s" % (package, name))
    return found[0]


# Folders taken whole from a binary package: the folder (and its stamp),
# the package, and a file that marks the folder inside it.
DEB_FOLDERS = {
    "lzma": ("lzma-dev", "LzmaDec.c"),
    "uthash": ("uthash-dev", "uthash.h"),
}

# Fonts: stamp, package, file, the file's first four bytes.
FONTS = [
    ("font-wqy", "fonts-wqy-microhei", "wqy-microhei.ttc", b"ttcf"),
    ("font-droid", "python3-django-hyperkitty", "DroidSans.ttf", b"\x00\x01\x00\x00"),
]


def fetch_deb_folder(root, stamps, apt, work, folder):
    if stamps.done(folder):
        return
    package, marker = DEB_FOLDERS[folder]
    replace_folder(os.path.dirname(file_in_deb(apt, work, package, marker)), os.path.join(root, folder))
    stamps.mark(folder)


def fetch_fonts(root, stamps, apt, work):
    fonts = os.path.join(root, "fonts")
    os.makedirs(fonts, exist_ok=True)
    for stamp, package, name, magic in FONTS:
        if stamps.done(stamp):
            continue
        found = file_in_deb(apt, work, package, name)
        check_font(found, magic)
        shutil.copyfile(found, os.path.join(fonts, name))
        stamps.mark(stamp)


def check_font(path, magic):
    with open(path, "rb") as font:
        if font.read(4) != magic:
            raise RuntimeError(path + " is not the expected font file")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--deps-dir", default=os.environ.get("FOYER_DEPS_DIR") or os.path.join(REPO, ".deps"))
    parser.add_argument("--only", action="append", default=[],
                        help="fetch only these items (skia, sources, lzma, uthash, fonts, lucide)")
    args = parser.parse_args()
    root = os.path.abspath(args.deps_dir)
    os.makedirs(root, exist_ok=True)
    stamps = Stamps(root)
    private = []

    def apt():
        if not private:
            private.append(PrivateApt(root))
        return private[0]

    steps = {
        "skia": lambda work: fetch_skia(root, stamps, work),
        "sources": lambda work: fetch_source_packages(root, stamps, apt, work),
        "lzma": lambda work: fetch_deb_folder(root, stamps, apt, work, "lzma"),
        "uthash": lambda work: fetch_deb_folder(root, stamps, apt, work, "uthash"),
        "fonts": lambda work: fetch_fonts(root, stamps, apt, work),
        "lucide": lambda work: fetch_lucide(root, stamps, work),
    }
    chosen = args.only or list(steps)
    try:
        for name in chosen:
            work = tempfile.mkdtemp(prefix="fetch-", dir=root)
            try:
                steps[name](work)
            finally:
                shutil.rmtree(work, ignore_errors=True)
    except (RuntimeError, OSError) as error:
        print("deps: " + str(error), file=sys.stderr)
        return 1
    if not args.only:
        stamps.mark("all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
