#include "Package/PackageFormat.h"

#include <cassert>

namespace vlq {

std::string writtenField(ValueKind kind, const std::string& value) {
  if (kind != ValueKind::Text && kind != ValueKind::Code) return value;
  std::string field(1, '"');
  field.append(value).push_back('"');
  return field;
}

std::string writtenRecord(const ListLayout& list, std::span<const std::string> values) {
  assert(values.size() == list.fields.size());
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i)
    line.append(i == 0 ? "" : ",").append(writtenField(list.fields[i].kind, values[i]));
  return line + "\r\n";
}

std::string writtenSettings(const PackageSettings& settings) {
  std::string out;
  int line = 1;
  for (const SettingsFieldLayout& field : kSettingsFields) {
    if (!out.empty()) out += field.line == line ? "," : "\r\n";
    line = field.line;
    std::visit(
        [&](auto member) {
          const auto& value = settings.*member;
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, bool>)
            out += value ? "1" : "0";
          else if constexpr (std::is_same_v<Value, std::string>)
            out += writtenField(ValueKind::Text, value);
          else
            out += std::to_string(value);
        },
        field.member);
  }
  return out + "\r\n";
}

}  // namespace vlq
