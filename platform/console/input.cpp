// Prompted input: the prompt, the line editor, and the line taken apart into fields.
#include <cmath>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/line_editor.h"
#include "platform/console/number_text.h"

namespace platform {

namespace {

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// A whole number of a field: rounded to the nearest, a half to the even neighbour, and
// within the field's range, else the field is malformed.
std::optional<double> WholeNumber(std::string_view field, double low, double high) {
  const auto value = ParseNumberField(field);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (!(rounded >= low && rounded <= high)) return std::nullopt;
  return rounded;
}

std::optional<FieldValue> NumericField(std::string_view field, FieldKind kind) {
  switch (kind) {
    case FieldKind::kInteger:
      if (auto v = WholeNumber(field, -32768.0, 32767.0)) return static_cast<int16_t>(*v);
      return std::nullopt;
    case FieldKind::kLong:
      if (auto v = WholeNumber(field, -2147483648.0, 2147483647.0)) return static_cast<int32_t>(*v);
      return std::nullopt;
    case FieldKind::kSingle:
      if (auto v = ParseSingleField(field)) return *v;
      return std::nullopt;
    case FieldKind::kDouble:
      if (auto v = ParseNumberField(field)) return *v;
      return std::nullopt;
    case FieldKind::kText:
      break;
  }
  return std::nullopt;
}

FieldValue EmptyValue(FieldKind kind) {
  switch (kind) {
    case FieldKind::kText:
      return std::string();
    case FieldKind::kInteger:
      return int16_t{0};
    case FieldKind::kLong:
      return int32_t{0};
    case FieldKind::kSingle:
      return 0.0f;
    case FieldKind::kDouble:
      return 0.0;
  }
  return std::string();
}

// Takes a typed line apart into the fields asked for; nullopt when it must be typed again
// (a malformed number, too few fields, or a comma too many).
std::optional<std::vector<FieldValue>> ParseFields(std::string_view line, std::span<const FieldKind> kinds) {
  std::vector<FieldValue> values;
  // A line of nothing but Enter leaves every field empty (0 for a number).
  if (IsBlankLine(line)) {
    for (FieldKind kind : kinds) values.push_back(EmptyValue(kind));
    return values;
  }
  size_t at = 0;
  auto skip_blanks = [&] {
    while (at < line.size() && line[at] == ' ') ++at;
  };
  for (size_t k = 0; k < kinds.size(); ++k) {
    skip_blanks();
    if (kinds[k] == FieldKind::kText && at < line.size() && line[at] == '"') {
      // A quoted text is what stands between the quotes, commas and blanks included; a
      // missing closing quote takes the rest of the line.
      const size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) {
        values.emplace_back(std::string(line.substr(at + 1)));
        at = line.size();
      } else {
        values.emplace_back(std::string(line.substr(at + 1, close - at - 1)));
        at = close + 1;
        skip_blanks();
        // Only a comma or the end may follow the closing quote.
        if (at < line.size() && line[at] != ',') return std::nullopt;
      }
    } else {
      const size_t comma = std::min(line.find(',', at), line.size());
      std::string_view field = line.substr(at, comma - at);
      at = comma;
      if (kinds[k] == FieldKind::kText) {
        const size_t last = field.find_last_not_of(' ');
        values.emplace_back(std::string(last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1)));
      } else {
        auto value = NumericField(field, kinds[k]);
        if (!value) return std::nullopt;
        values.push_back(*value);
      }
    }
    if (k + 1 < kinds.size()) {
      if (at >= line.size()) return std::nullopt;  // too few fields
      ++at;                                        // past the comma between fields
    }
  }
  if (at < line.size()) return std::nullopt;  // a comma too many
  return values;
}

}  // namespace

std::string Console::EditLine() {
  LineEditor editor(*this);
  return editor.Run();
}

std::vector<FieldValue> Console::Input(std::string_view prompt, bool question_mark, std::span<const FieldKind> fields) {
  std::string shown(prompt);
  if (question_mark) shown += "? ";
  for (;;) {
    Print(shown);
    const std::string line = EditLine();
    NewLine();
    if (auto values = ParseFields(line, fields)) return *values;
    PrintLine("Redo from start");
  }
}

std::string Console::InputText(std::string_view prompt, bool question_mark) {
  const FieldKind kind[] = {FieldKind::kText};
  return std::get<std::string>(Input(prompt, question_mark, kind)[0]);
}

int16_t Console::InputInteger(std::string_view prompt, bool question_mark) {
  const FieldKind kind[] = {FieldKind::kInteger};
  return std::get<int16_t>(Input(prompt, question_mark, kind)[0]);
}

int32_t Console::InputLong(std::string_view prompt, bool question_mark) {
  const FieldKind kind[] = {FieldKind::kLong};
  return std::get<int32_t>(Input(prompt, question_mark, kind)[0]);
}

float Console::InputSingle(std::string_view prompt, bool question_mark) {
  const FieldKind kind[] = {FieldKind::kSingle};
  return std::get<float>(Input(prompt, question_mark, kind)[0]);
}

double Console::InputDouble(std::string_view prompt, bool question_mark) {
  const FieldKind kind[] = {FieldKind::kDouble};
  return std::get<double>(Input(prompt, question_mark, kind)[0]);
}

std::string Console::LineInput(std::string_view prompt) {
  Print(prompt);
  std::string line = EditLine();
  NewLine();
  return line;
}

}  // namespace platform
