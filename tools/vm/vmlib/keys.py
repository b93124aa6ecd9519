"""Key names and text as QEMU key codes (qcodes), on a US keyboard layout."""

# Friendly names people write, and the qcode each stands for.
_ALIASES = {
    "enter": "ret", "return": "ret", "escape": "esc", "space": "spc",
    "pageup": "pgup", "pagedown": "pgdn", "pgup": "pgup", "pgdn": "pgdn",
    "del": "delete", "ins": "insert", "control": "ctrl", "bs": "backspace",
    "plus": "kp_add", "minus": "minus",
}

_NAMED = {
    "ret", "esc", "spc", "tab", "backspace", "delete", "insert", "home", "end",
    "pgup", "pgdn", "up", "down", "left", "right", "shift", "ctrl", "alt",
    "shift_r", "ctrl_r", "alt_r", "meta_l", "kp_add", "kp_subtract", "minus",
    "equal", "print", "pause", "menu",
} | {f"f{n}" for n in range(1, 13)}

# Characters of a US layout: unshifted key, or the key that gives it with shift.
_UNSHIFTED = {
    " ": "spc", "-": "minus", "=": "equal", "[": "bracket_left",
    "]": "bracket_right", "\\": "backslash", ";": "semicolon",
    "'": "apostrophe", "`": "grave_accent", ",": "comma", ".": "dot",
    "/": "slash", "\n": "ret", "\t": "tab",
}
_SHIFTED = {
    "!": "1", "@": "2", "#": "3", "$": "4", "%": "5", "^": "6", "&": "7",
    "*": "8", "(": "9", ")": "0", "_": "minus", "+": "equal",
    "{": "bracket_left", "}": "bracket_right", "|": "backslash",
    ":": "semicolon", '"': "apostrophe", "~": "grave_accent", "<": "comma",
    ">": "dot", "?": "slash",
}


def qcode(name):
    """The qcode of one key name: "F2", "Enter", "Esc", "Up", "a", "5"."""
    key = name.strip().lower()
    key = _ALIASES.get(key, key)
    if key in _NAMED:
        return key
    if len(key) == 1 and (key.isascii() and key.isalnum()):
        return key
    raise ValueError(f"unknown key name {name!r}")


def chord(spec):
    """The qcodes pressed together for "ctrl-alt-delete", "shift-tab", "F10"."""
    if spec == "-":
        return ["minus"]
    return [qcode(part) for part in spec.split("-")]


def text_chords(text):
    """The chord for each character of `text`; raises for characters that
    a US keyboard cannot type."""
    chords = []
    for character in text:
        if character in _UNSHIFTED:
            chords.append([_UNSHIFTED[character]])
        elif character in _SHIFTED:
            chords.append(["shift", _SHIFTED[character]])
        elif character.isascii() and character.isalpha():
            lower = character.lower()
            chords.append(["shift", lower] if character.isupper() else [lower])
        elif character.isascii() and character.isdigit():
            chords.append([character])
        else:
            raise ValueError(f"cannot type {character!r} on a US keyboard")
    return chords


# The tablet reports each axis from 0 to this value over the whole screen.
ABS_MAX = 0x7FFF


def abs_axis(pixel, extent):
    """The absolute axis value that lands on `pixel` of a screen `extent`
    pixels wide. It aims at the pixel's centre, so a guest that scales back
    with either extent/0x7FFF or extent/0x8000 and rounds down finds the
    same pixel."""
    if not 0 <= pixel < extent:
        raise ValueError(f"pixel {pixel} is outside 0..{extent - 1}")
    return min(ABS_MAX, round((pixel + 0.5) * ABS_MAX / extent))
