#pragma once
// One fuzz input as a script package: the text is cut into modules at lines that
// read "#---" (at most four: main, lib, extra, more), each parsed on its own and
// all compiled together, as the tool and the game runtime do with files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/parser.h"

namespace tavlo_fuzz {

class FuzzPackage {
 public:
  FuzzPackage(const std::uint8_t* data, std::size_t size) {
    static constexpr const char* kNames[] = {"main", "lib", "extra", "more"};
    static constexpr std::string_view kCut = "\n#---\n";
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t index = 0; index < 4; ++index) {
      std::size_t cut = index + 1 < 4 ? rest.find(kCut) : std::string_view::npos;
      const std::string_view text = rest.substr(0, cut);
      sources_.emplace_back(text);
      names_.emplace_back(kNames[index]);
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + kCut.size());
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      const tavlo_script::ParseResult parsed = tavlo_script::parse(sources_[i], symbols_, arena_);
      bool clean = parsed.module != nullptr;
      for (const tavlo_script::Diagnostic& diagnostic : parsed.diagnostics) {
        clean = clean && tavlo_script::severity(diagnostic.code) != tavlo_script::Severity::error;
      }
      syntax_errors_ = syntax_errors_ || !clean;
      modules_.push_back(tavlo_script::PackageModule{names_[i], clean ? parsed.module : nullptr});
    }
  }

  bool syntax_errors() const { return syntax_errors_; }
  tavlo_script::Module compile() { return tavlo_script::compile_package(modules_, symbols_); }

 private:
  std::vector<std::string> sources_;
  std::vector<std::string> names_;
  tavlo_script::SymbolTable symbols_{1024};
  tavlo_script::Arena arena_{1 << 16, tavlo_script::ArenaGrowth::growable};
  std::vector<tavlo_script::PackageModule> modules_;
  bool syntax_errors_ = false;
};

}  // namespace tavlo_fuzz
