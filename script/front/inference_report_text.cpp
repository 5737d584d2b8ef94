/*
 * Renders an inference report as plain text: summary lines built from the report's counters, then
 * its entries in the order the report holds them.
 */
#include "script/front/inference_report_text.h"

namespace tavlo_script {

std::string inference_entry_text(const InferenceEntry& entry) {
  std::string text = entry.module + ":" + std::to_string(entry.line) + ": " + entry.scope + "." + entry.name + ": ";
  // type_name returns a string_view, which std::string could not take through operator+ before
  // C++26, so the kind is appended with +=.
  text += type_name(entry.kind);
  return text + ": " + entry.reason;
}

std::string inference_report_text(const InferenceReport& report) {
  std::string text = "passes: " + std::to_string(report.passes) + "\n";
  text += report.converged ? "converged: yes\n" : "converged: no\n";
  text += "variables: " + std::to_string(report.variables) + " (unboxable " + std::to_string(report.unboxable) +
          ", unknown " + std::to_string(report.unknown) + ", conflicting " + std::to_string(report.conflicting) +
          ", other types " + std::to_string(report.other_types) + ", unknown parameters " +
          std::to_string(report.unknown_parameters) + ")\n";
  for (const InferenceEntry& entry : report.entries) text += inference_entry_text(entry) + "\n";
  return text;
}

}  // namespace tavlo_script
