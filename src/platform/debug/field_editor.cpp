#include "platform/debug/field_editor.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/json_text.h"

namespace ch {

std::vector<FieldRow> fieldRows(const Component& c) {
  std::vector<FieldRow> rows;
  for (const FieldInfo& f : c.type().fields) {
    FieldRow row{f.name, f.typeName, "", false};
    if (f.get) {
      nlohmann::json j;
      f.get(c, j);
      row.value = j.dump();
      row.editable = true;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string editField(Scene& scene, Component& c, const std::string& name, const std::string& text) {
  const FieldInfo* f = c.type().field(name);
  if (!f) return "no field '" + name + "' on " + c.typeName();
  if (!f->get) return "field '" + name + "' of " + c.typeName() + " cannot be edited live";
  nlohmann::json value;
  try {
    value = parseStrictJson(text);  // as strictly as a scene file is read
  } catch (const JsonTextError& e) {
    // A text field takes plain words; anything else must be JSON.
    if (e.kind != JsonTextError::Kind::Syntax || f->typeName.rfind("text", 0) != 0)
      return name + ": '" + text + "' is not a value (JSON, as in a scene file): " + e.what();
    value = text;
  }
  nlohmann::json before;
  f->get(c, before);
  try {
    setComponentFields(scene, c, nlohmann::json{{name, value}});
  } catch (const std::exception& e) {
    // The rules are checked after the value is in place: put the old one back.
    try {
      setComponentFields(scene, c, nlohmann::json{{name, before}});
    } catch (const std::exception&) {}
    return name + ": " + e.what();
  }
  return "";
}

}  // namespace ch
