// The errno of a failed write as a reason in words.
#include "platform/files/write_failure.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace tavlo_files {

std::string writeFailureReason(int error) {
  switch (error) {
    case 0: return {};
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case ENAMETOOLONG: return "the name is too long";
    case EFBIG: return "the file is too large for the disk";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the disk is read-only";
    default: break;
  }
  std::string words = std::strerror(error);
  // The system's sentence continues ours: "cannot write x: no such file or directory".
  if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

std::string cannotWriteText(const std::string& path, int error) {
  const std::string reason = writeFailureReason(error);
  return "cannot write " + path + (reason.empty() ? "" : ": " + reason);
}

}  // namespace tavlo_files
