#!/usr/bin/python3
"""Compiles the documented build-settings file into a header of constexpr values.

Every setting is checked here, so that a wrong value stops the build instead
of reaching the driver.
"""

import argparse
import re
import sys
import tomllib
from pathlib import Path

SALT_BYTES = 32
MIN_ITERATIONS = 1
MAX_ITERATIONS = 1_000_000

SCHEMA = {
    "password": {"salt", "digest_iterations"},
    "update": {"private_update_host", "public_download_host", "index_host", "fallback_resolver"},
    "board": {"model_name", "version_major", "version_minor"},
}

# The first line of the board's information texts, "<model> BIOS Ver.
# <major><minor>", fits their 80 characters.
MAX_MODEL = 48
MAX_VERSION_PART = 8

# A host name goes into a DNS query of at most 128 bytes, whose labels the
# driver limits to 31 characters.
MAX_LABEL = 31
MAX_HOST = 100


class BuildSettingsError(Exception):
    """A missing, unknown or out-of-range setting."""


def check_schema(settings):
    for section, table in settings.items():
        if section not in SCHEMA:
            raise BuildSettingsError(f"unknown section [{section}]")
        if not isinstance(table, dict):
            raise BuildSettingsError(f"[{section}] must be a table")
        unknown = set(table) - SCHEMA[section]
        if unknown:
            raise BuildSettingsError(f"[{section}]: unknown setting(s) {', '.join(sorted(unknown))}")
        missing = SCHEMA[section] - set(table)
        if missing:
            raise BuildSettingsError(f"[{section}]: missing setting(s) {', '.join(sorted(missing))}")
    for section in SCHEMA:
        if section not in settings:
            raise BuildSettingsError(f"missing section [{section}]")


def password_salt(text):
    if not isinstance(text, str) or not re.fullmatch(r"[0-9A-Fa-f]{%d}" % (2 * SALT_BYTES), text):
        raise BuildSettingsError(f"[password] salt must be {2 * SALT_BYTES} hexadecimal digits")
    salt = bytes.fromhex(text)
    if len(set(salt)) < 8:
        raise BuildSettingsError("[password] salt is too regular to be a random value")
    return salt


def digest_iterations(value):
    if isinstance(value, bool) or not isinstance(value, int) or not MIN_ITERATIONS <= value <= MAX_ITERATIONS:
        raise BuildSettingsError(
            f"[password] digest_iterations must be a whole number from {MIN_ITERATIONS} to {MAX_ITERATIONS}")
    return value


def host_name(key, text):
    if not isinstance(text, str) or len(text) > MAX_HOST:
        raise BuildSettingsError(f"[update] {key} must be a host name of at most {MAX_HOST} characters")
    labels = text.split(".")
    for label in labels:
        if not re.fullmatch(r"[A-Za-z0-9](?:[A-Za-z0-9-]{0,%d}[A-Za-z0-9])?" % (MAX_LABEL - 2), label):
            raise BuildSettingsError(
                f"[update] {key}: label {label!r} must be 1 to {MAX_LABEL} letters, digits or inner hyphens")
    if len(labels) < 2:
        raise BuildSettingsError(f"[update] {key} must have at least two labels")
    return text


def ipv4_address(key, text):
    parts = text.split(".") if isinstance(text, str) else []
    if len(parts) != 4 or not all(re.fullmatch(r"[0-9]{1,3}", p) and int(p) <= 255 for p in parts):
        raise BuildSettingsError(f"[update] {key} must be a dotted IPv4 address")
    address = bytes(int(p) for p in parts)
    if address == bytes(4) or address == bytes([255] * 4):
        raise BuildSettingsError(f"[update] {key} must be a unicast address")
    return address


def model_name(text):
    if not isinstance(text, str) or not 1 <= len(text) <= MAX_MODEL or not re.fullmatch(r"[ -~]+", text):
        raise BuildSettingsError(f"[board] model_name must be 1 to {MAX_MODEL} printable ASCII characters")
    if text != text.strip():
        raise BuildSettingsError("[board] model_name must not start or end with a blank")
    return text


def version_part(key, text):
    if not isinstance(text, str) or not re.fullmatch(r"[0-9A-Za-z]{1,%d}" % MAX_VERSION_PART, text):
        raise BuildSettingsError(f"[board] {key} must be 1 to {MAX_VERSION_PART} letters or digits")
    return text


def c_string(text):
    return '"' + text + '"'


def header_text(settings):
    salt = password_salt(settings["password"]["salt"])
    iterations = digest_iterations(settings["password"]["digest_iterations"])
    update = settings["update"]
    hosts = {key: host_name(key, update[key]) for key in ("private_update_host", "public_download_host", "index_host")}
    resolver = ipv4_address("fallback_resolver", update["fallback_resolver"])
    board = settings["board"]
    model = model_name(board["model_name"])
    versions = {key: version_part(key, board[key]) for key in ("version_major", "version_minor")}
    rows = [", ".join(f"0x{b:02X}" for b in salt[i:i + 8]) for i in range(0, len(salt), 8)]
    lines = [
        "// Values of the build-settings file resources/build_settings.toml, where each",
        "// one is documented. Do not edit: change that file and rebuild.",
        "#pragma once",
        "",
        '#include "platform/uefi/types.h"',
        "",
        "namespace build_settings {",
        "",
        f"inline constexpr UINT32 kPasswordSaltSize = {SALT_BYTES};",
        "inline constexpr UINT8 kPasswordSalt[kPasswordSaltSize] = {",
    ]
    lines += [f"    {row}," for row in rows]
    lines += [
        "};",
        f"inline constexpr UINT32 kPasswordDigestIterations = {iterations};",
        "",
        f"inline constexpr const CHAR8 *kPrivateUpdateHost = {c_string(hosts['private_update_host'])};",
        f"inline constexpr const CHAR8 *kPublicDownloadHost = {c_string(hosts['public_download_host'])};",
        f"inline constexpr const CHAR8 *kIndexHost = {c_string(hosts['index_host'])};",
        "inline constexpr UINT8 kFallbackResolver[4] = {" + ", ".join(str(b) for b in resolver) + "};",
        "",
        f"inline constexpr const CHAR8 *kBoardModelName = {c_string(model)};",
        f"inline constexpr const CHAR8 *kBiosVersionMajor = {c_string(versions['version_major'])};",
        f"inline constexpr const CHAR8 *kBiosVersionMinor = {c_string(versions['version_minor'])};",
        "",
        "}  // namespace build_settings",
        "",
    ]
    return "\n".join(lines)


def compile_settings(path):
    try:
        with open(path, "rb") as source:
            settings = tomllib.load(source)
        check_schema(settings)
        return header_text(settings)
    except (tomllib.TOMLDecodeError, BuildSettingsError) as error:
        raise BuildSettingsError(f"{path}: {error}") from None


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("settings", help="the build-settings TOML file")
    parser.add_argument("--header", required=True, help="C++ header to write")
    args = parser.parse_args(argv)
    try:
        text = compile_settings(args.settings)
    except (BuildSettingsError, OSError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    path = Path(args.header)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
