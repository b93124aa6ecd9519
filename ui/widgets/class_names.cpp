/*
 * Defines the three records once; the header's extern declarations give them external linkage.
 */
#include "ui/widgets/class_names.h"

const CHAR16 kVerticalListContainerClass[] = u"CVerticalListContainer";
const CHAR16 kHorizontalListContainerClass[] = u"CHorizontalListContainer";
const CHAR16 kTreeNodeContainerClass[] = u"CTreeNodeContainer";
