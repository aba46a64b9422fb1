/* The delay-load slots, which the helper writes as it binds each function:
   in a writable section of their own, since ld 2.44 makes .idata read-only.
   Sorted by file name, as .idata's parts are, so each DLL's slots stay
   between its head and its tail in the order of its name table. */
SECTIONS
{
  .didat BLOCK(__section_alignment__) :
  {
    KEEP (SORT(*)(.didat$5))
  }
}
INSERT AFTER .data;
