/*
 * Registers LoaderMark with id as its one settable field.
 */
#include "platform/assets/loader_mark.h"

#include "platform/core/fields.h"

CH_REGISTER_COMPONENT(LoaderMark) { t.field("id", &LoaderMark::id); }
