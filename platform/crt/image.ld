/* Layout of a firmware image before it becomes a PE32+ file. The image is
   linked at address 0 so that every address is already the relative
   address the PE file uses; the first page is left for the PE headers.
   Code, read-only data and writable data each start a page of their own,
   so no page is both writable and executable. What follows the end of
   .bss (the dynamic relocation tables and symbols) is read by the image
   converter and is not part of the PE image. */

ENTRY(_ModuleEntryPoint)

SECTIONS {
  . = 0x1000;
  __image_base = 0;

  .text ALIGN(0x1000) : {
    *(.text.unlikely .text.unlikely.*)
    *(.text.startup .text.startup.*)
    *(.text.hot .text.hot.*)
    *(.text .text.*)
    *(.plt .plt.*) *(.iplt)
  }

  .rodata ALIGN(0x1000) : {
    *(.rodata .rodata.*)
    *(.srodata .srodata.*)
  }

  /* Tables the loader relocates stay with the writable data: it writes
     them before the image runs. */
  .data ALIGN(0x1000) : {
    *(.data .data.*)
    *(.data.rel.ro .data.rel.ro.*)
    *(.got) *(.got.plt) *(.igot .igot.*)
    . = ALIGN(8);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
    __fini_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array.*) SORT_BY_INIT_PRIORITY(.dtors.*)))
    KEEP(*(.fini_array .dtors))
    __fini_array_end = .;
  }

  .bss : {
    *(.bss .bss.*)
    *(COMMON)
  }

  . = ALIGN(0x1000);
  __image_end = .;

  .dynamic : { *(.dynamic) }
  .dynsym : { *(.dynsym) }
  .dynstr : { *(.dynstr) }
  .hash : { *(.hash) }
  .gnu.hash : { *(.gnu.hash) }
  .rela.dyn : { *(.rela.dyn) *(.rela.*) }

  /DISCARD/ : {
    *(.interp) *(.note .note.*) *(.comment) *(.eh_frame .eh_frame_hdr) *(.gnu.version*)
  }
}
