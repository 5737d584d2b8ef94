// The registered project services, and the defaults that stand in until the
// owning subsystems register theirs.
#include "editor/project/project_services.h"

#include <optional>
#include <span>

#include "platform/zip/zip_archive.h"

namespace tvu {
namespace {

constexpr std::string_view kWavExtension = ".wav";

ProjectServices withDefaults(ProjectServices services) {
  if (services.flattenBank == nullptr) services.flattenBank = flattenBankEntries;
  return services;
}

ProjectServices registered = withDefaults({});

}  // namespace

void setProjectServices(const ProjectServices& services) { registered = withDefaults(services); }

const ProjectServices& projectServices() { return registered; }

std::vector<BankSound> flattenBankEntries(std::string_view bankName, const uint8_t* bytes, uint64_t length) {
  std::vector<BankSound> sounds;
  if (bytes == nullptr) return sounds;
  const std::optional<tavlo_zip::ZipArchive> bank = tavlo_zip::ZipArchive::open(std::span<const uint8_t>(bytes, length));
  if (!bank) return sounds;
  for (const tavlo_zip::ZipEntry& entry : bank->entries()) {
    if (entry.name.find('/') != std::string::npos || !entry.name.ends_with(kWavExtension)) continue;
    if (entry.name.size() == kWavExtension.size()) continue;  // a sound needs a name
    std::optional<std::vector<uint8_t>> wav = bank->read(entry);
    if (!wav) continue;
    sounds.push_back({std::string(bankName) + "/" + entry.name, std::move(*wav)});
  }
  return sounds;
}

}  // namespace tvu
