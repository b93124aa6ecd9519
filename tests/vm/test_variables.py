"""Variables the firmware writes persist across power-off, and a variable
set in the stopped store is one the firmware keeps."""

from vmtest import BOARD_EFI, Vm, require, settle_store
import unittest

MONOTONIC_COUNTER = ("MTC", "eb704011-1402-11d3-8e77-00a0c969723b")
CHECK = ("FoyerVmCheck", "0e9a4d7c-5b1f-4f0e-9a33-6f2d8c1b7a10")


class VariablesPersist(unittest.TestCase):
    def boot_and_power_off(self, vm):
        settle_store(vm)
        return vm.variables()

    def test_firmware_writes_and_ours_survive_the_next_boot(self):
        require(BOARD_EFI)
        vm = Vm(name=type(self).__name__, kernel=BOARD_EFI, disk=False,
                usb_stick=False)
        first = self.boot_and_power_off(vm)
        self.assertIn(MONOTONIC_COUNTER, first)

        vm.set_variable(*CHECK, b"kept")
        vm.fresh_vars = False
        second = self.boot_and_power_off(vm)
        self.assertEqual(second[CHECK], (7, b"kept"))
        # The firmware went on writing after our record: it read the store
        # as sound and did not write over us.
        counter = int.from_bytes(first[MONOTONIC_COUNTER][1], "little")
        self.assertEqual(int.from_bytes(second[MONOTONIC_COUNTER][1],
                                        "little"), counter + 1)
