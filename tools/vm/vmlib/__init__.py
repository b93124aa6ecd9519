"""Pieces of the virtual-machine driver: the monitor client, the screen and
input helpers, disk images and the firmware's variable store."""
