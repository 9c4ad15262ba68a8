/*
 * Registers the fields of LoaderProbe under the names scene files use, covering single values,
 * references and lists of both.
 */
#include "platform/assets/loader_probe.h"

// The load error tests quote these names and kinds, as in "targets (list of object)", so a renamed
// field breaks them.
CH_REGISTER_COMPONENT(LoaderProbe) {
  t.field("flag", &LoaderProbe::flag);
  t.field("count", &LoaderProbe::count);
  t.field("speed", &LoaderProbe::speed);
  t.field("label", &LoaderProbe::label);
  t.field("size", &LoaderProbe::size);
  t.field("offset", &LoaderProbe::offset);
  t.field("tint", &LoaderProbe::tint);
  t.field("turn", &LoaderProbe::turn);
  t.field("target", &LoaderProbe::target);
  t.field("mark", &LoaderProbe::mark);
  t.field("nothing", &LoaderProbe::nothing);
  t.field("weights", &LoaderProbe::weights);
  t.field("switches", &LoaderProbe::switches);
  t.field("names", &LoaderProbe::names);
  t.field("points", &LoaderProbe::points);
  t.field("targets", &LoaderProbe::targets);
  t.field("marks", &LoaderProbe::marks);
}
