#pragma once
// Live editing of a component's editor fields, for the developer windows: each field's value
// as a scene file would write it, and a new value set through the same registration and rules
// the scene loader uses.  A refused value leaves the field as it was and says why.
#include <string>
#include <vector>

namespace ch {

class Component;
class Scene;

struct FieldRow {
  std::string name;
  std::string typeName;   // with its rules: "number, 0 or more"
  std::string value;      // JSON, as in a scene file; "" when the field cannot show its value
  bool editable = false;  // only fields that can show their value: a refusal puts it back
};

std::vector<FieldRow> fieldRows(const Component& c);

// Sets field `name` of `c` from `text` (JSON as in a scene file; a text field also takes its
// words without quotes).  "" when it was set; else why not, and the field keeps its value.
std::string editField(Scene& scene, Component& c, const std::string& name, const std::string& text);

}  // namespace ch
