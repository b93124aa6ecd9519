"""The server side that the update machine tests share: an archive of one
file made by the zip tool, and a web server on the test's namespace."""

import os
import shutil
import subprocess


def zip_one_file(folder, archive, name, data):
    """Writes `data` as the one entry `name` of a new zip archive at
    `archive`, through a scratch folder below `folder`."""
    work = os.path.join(folder, "zip")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)
    subprocess.run(["zip", "-q", "-X", "-9", "-j", archive, os.path.join(work, name)], check=True)
    shutil.rmtree(work)


def start_web_server(ns, folder, addresses, conf):
    """Gives the namespace's tap the addresses, starts the logs of the
    server and of dnsmasq empty in `folder`, and runs nginx with `conf`."""
    for address in addresses:
        ns.run("ip", "addr", "add", f"{address}/24", "dev", ns.tap)
    for name in ("access.log", "leases", "dnsmasq.log"):
        open(os.path.join(folder, name), "w").close()
    path = os.path.join(folder, "nginx.conf")
    with open(path, "w") as f:
        f.write(conf)
    ns.start("nginx", "-c", path, "-e", os.path.join(folder, "nginx-error.log"),
             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
