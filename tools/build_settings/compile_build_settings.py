#!/usr/bin/python3
"""Compiles the documented build-settings file into a header of constexpr values.

Every setting is checked here, so that a wrong value stops the build instead
of reaching the driver.
"""

import argparse
import hashlib
import re
import sys
import tomllib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from outputs import write_if_changed  # noqa: E402

SALT_BYTES = 32
MIN_ITERATIONS = 1
MAX_ITERATIONS = 1_000_000

SCHEMA = {
    "password": {"salt", "digest_iterations"},
    "update": {"private_update_host", "public_download_host", "index_host", "fallback_resolver"},
    "board": {"model_name", "version_major", "version_minor", "setup_resolution", "secure_erase_password"},
    "flash": {"section_extraction_guids", "trusted_driver_digests", "console_lock_password"},
}

DIGEST_BYTES = 32
LOCK_PASSWORD_CHARS = 11
# The ATA security password block holds the erase password in bytes 2-8.
ERASE_PASSWORD_CHARS = 7
GUID_PATTERN = re.compile(r"([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{12})")

# The first line of the board's information texts, "<model> BIOS Ver.
# <major><minor>", fits their 80 characters.
MAX_MODEL = 48
MAX_VERSION_PART = 8

# The graphics modes the setup's pages are laid out for: the 1024 x 768
# design and the two sizes it is scaled to.
SETUP_RESOLUTIONS = {"800x600": (800, 600), "1024x768": (1024, 768), "1920x1080": (1920, 1080)}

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


def setup_resolution(text):
    if text not in SETUP_RESOLUTIONS:
        raise BuildSettingsError("[board] setup_resolution must be one of " + ", ".join(SETUP_RESOLUTIONS))
    return SETUP_RESOLUTIONS[text]


def erase_password(text):
    if not isinstance(text, str) or not re.fullmatch(r"[!-~]{%d}" % ERASE_PASSWORD_CHARS, text):
        raise BuildSettingsError(
            f"[board] secure_erase_password must be {ERASE_PASSWORD_CHARS} printable ASCII characters without blanks")
    return text


def extraction_guids(values):
    if not isinstance(values, list):
        raise BuildSettingsError("[flash] section_extraction_guids must be a list of GUIDs")
    guids = []
    for value in values:
        match = GUID_PATTERN.fullmatch(value) if isinstance(value, str) else None
        if not match:
            raise BuildSettingsError(f"[flash] section_extraction_guids: {value!r} is not a GUID such as "
                                     "01234567-89AB-CDEF-0123-456789ABCDEF")
        guids.append(tuple(group.upper() for group in match.groups()))
    if len(set(guids)) != len(guids):
        raise BuildSettingsError("[flash] section_extraction_guids lists a GUID twice")
    return guids


def driver_digests(values):
    if not isinstance(values, list) or not all(
            isinstance(v, str) and re.fullmatch(r"[0-9A-Fa-f]{%d}" % (2 * DIGEST_BYTES), v) for v in values):
        raise BuildSettingsError(
            f"[flash] trusted_driver_digests must be a list of SHA-256 digests of {2 * DIGEST_BYTES} hexadecimal digits")
    return [bytes.fromhex(v) for v in values]


def lock_password(text):
    if not isinstance(text, str) or not re.fullmatch(r"[!-~]{%d}" % LOCK_PASSWORD_CHARS, text):
        raise BuildSettingsError(
            f"[flash] console_lock_password must be {LOCK_PASSWORD_CHARS} printable ASCII characters without blanks")
    return text


def c_guid(groups):
    data1, data2, data3, data4a, data4b = groups
    tail = bytes.fromhex(data4a + data4b)
    return "{0x%s, 0x%s, 0x%s, {%s}}" % (data1.upper(), data2.upper(), data3.upper(),
                                         ", ".join(f"0x{b:02X}" for b in tail))


def c_digest(digest):
    return "{" + ", ".join(f"0x{b:02X}" for b in digest) + "}"


def c_array(element_type, name, items):
    lines = [f"inline constexpr std::array<{element_type}, {len(items)}> {name} = {{{{"]
    lines += [f"    {item}," for item in items]
    lines.append("}};")
    return lines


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
    width, height = setup_resolution(board["setup_resolution"])


    erase = erase_password(board["secure_erase_password"])
    flash = settings["flash"]
    guids = extraction_guids(flash["section_extraction_guids"])
    digests = driver_digests(flash["trusted_driver_digests"])
    password = lock_password(flash["console_lock_password"])
    rows = [", ".join(f"0x{b:02X}" for b in salt[i:i + 8]) for i in range(0, len(salt), 8)]
    lines = [
        "// Values of the build-settings file resources/build_settings.toml, where each",
        "// one is documented. Do not edit: change that file and rebuild.",
        "#pragma once",
        "",
        "#include <array>",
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
        f"inline constexpr UINT32 kSetupScreenWidth = {width};",
        f"inline constexpr UINT32 kSetupScreenHeight = {height};",


        f"inline constexpr CHAR8 kSecureErasePassword[] = {c_string(erase)};",
        "",
    ]
    lines += c_array("EFI_GUID", "kSectionExtractionGuids", [c_guid(g) for g in guids])
    lines += c_array(f"std::array<UINT8, {DIGEST_BYTES}>", "kTrustedFlashDrivers", [c_digest(d) for d in digests])
    lines += [
        f"inline constexpr CHAR16 kConsoleLockPassword[] = u{c_string(password)};",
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


def built_drivers_source(drivers):
    """The digests of the flash drivers built with the firmware, as a C++ source."""
    digests = []
    for driver in drivers:
        with open(driver, "rb") as image:
            digests.append(hashlib.sha256(image.read()).digest())
    lines = [
        "// The digests of the flash drivers built with this firmware. Made by the",
        "// build from the drivers themselves; do not edit.",
        '#include "update/capsule/flash_driver_trust.h"',
        "",
        "namespace {",
        "",
    ]
    lines += c_array("FlashDriverDigest", "kBuiltDrivers", [c_digest(d) for d in digests])
    lines += [
        "",
        "}  // namespace",
        "",
        "std::span<const FlashDriverDigest> BuiltFlashDriverDigests() { return kBuiltDrivers; }",
        "",
    ]
    return "\n".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("settings", nargs="?", help="the build-settings TOML file")
    parser.add_argument("--header", help="C++ header to write")
    parser.add_argument("--built-drivers", metavar="SOURCE",
                        help="C++ source to write with the digests of the --driver images")
    parser.add_argument("--driver", action="append", default=[], help="a flash driver image built with the firmware")
    args = parser.parse_args(argv)
    if (args.header is None) == (args.built_drivers is None) or (args.header and not args.settings):
        parser.error("give the settings file with --header, or --built-drivers")
    try:
        if args.header:
            write_if_changed(args.header, compile_settings(args.settings))
        else:
            write_if_changed(args.built_drivers, built_drivers_source(args.driver))
    except (BuildSettingsError, OSError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
