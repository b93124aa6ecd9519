"""The first boot with an empty variable store leaves the board's settings
in it: "Setup", the defaults stores the setup engine reads, and a boot
timeout of 3 seconds."""

from vmtest import BOOT_TIMEOUT, BOARD_EFI, Vm, require
import unittest

SETUP = ("Setup", "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
DEFAULTS_GUID = "4599d26f-1a11-49b8-b91f-858745cff824"
STD_DEFAULTS = ("StdDefaults", DEFAULTS_GUID)
MFG_DEFAULTS = ("MfgDefaults", DEFAULTS_GUID)
TIMEOUT = ("Timeout", "8be4df61-93ca-11d2-aa0d-00e098032b8c")
NV_BS_RT = 7


class FirstBootSettings(unittest.TestCase):
    def test_an_empty_store_gets_the_boards_settings(self):
        require(BOARD_EFI)
        vm = Vm(name=type(self).__name__, kernel=BOARD_EFI, disk=False,
                usb_stick=False)
        vm.start()
        try:
            vm.wait_for_trace("Foyer: start-up finished", BOOT_TIMEOUT)
        finally:
            vm.stop()
        variables = vm.variables()

        for key in (SETUP, STD_DEFAULTS, MFG_DEFAULTS, TIMEOUT):
            self.assertIn(key, variables)
            self.assertEqual(variables[key][0], NV_BS_RT, key)
        self.assertEqual(len(variables[SETUP][1]), 621)
        self.assertEqual(int.from_bytes(variables[TIMEOUT][1], "little"), 3)
        for key in (STD_DEFAULTS, MFG_DEFAULTS):
            self.assertEqual(variables[key][1][:4], b"NVAR", key)
        # The fail-safe set differs from the standard one.
        self.assertNotEqual(variables[STD_DEFAULTS][1],
                            variables[MFG_DEFAULTS][1])


if __name__ == "__main__":
    unittest.main()
