"""Writing the files a build step makes.

A file is written only when its content changes, so that what depends on it
is not rebuilt for nothing.
"""

from pathlib import Path


def write_if_changed(path, data):
    """Writes data (bytes, or text as UTF-8) to path unless it already holds it."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    path = Path(path)
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
