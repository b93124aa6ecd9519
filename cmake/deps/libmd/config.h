/* Configuration of the message-digest library: nothing to configure on a
 * little-endian machine. */
