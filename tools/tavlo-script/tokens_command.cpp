/*
 * Prints a script's tokens one per line as line:column, kind name and, for identifiers, numbers
 * and strings, the value. The source is read whole and tokenized against a symbol table local to
 * the call, and the diagnostics follow the tokens on standard output. The status is 1 for wrong
 * arguments or an unreadable file, 2 when print_diagnostics reports an error and 0 otherwise.
 */
#include <cinttypes>
#include <cstdio>

#include "script/front/tokenizer.h"
#include "script/values/value_text.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/source_file.h"

namespace tavlo_tool {

using namespace tavlo_script;

int tokens_command(const Arguments& args) {
  if (args.size() != 1) {
    return usage_error(args.empty() ? "tokens needs a FILE" : "tokens takes one FILE, not also '" + args[1] + "'",
                       "usage: tavlo-script tokens FILE\n");
  }
  std::optional<std::string> source = read_source_file(args[0]);
  if (!source) return 1;

  // Identifier and string tokens carry a symbol, not their text, so this table has to live until
  // the loop below has looked them up.
  SymbolTable symbols(16384);
  TokenizeResult result = tokenize(*source, symbols);
  std::string line;
  for (const Token& token : result.tokens) {
    line.clear();
    line += std::to_string(token.span.line) + ":" + std::to_string(token.span.column) + " " +
            token_kind_name(token.kind);
    switch (token.kind) {
      case TokenKind::identifier:
        line += ' ';
        line += symbols.text(token.symbol);
        break;
      case TokenKind::integer:
        line += ' ';
        line += std::to_string(token.value.i);
        break;
      case TokenKind::number:
        line += ' ';
        line += detail::format_float(token.value.f);
        break;
      case TokenKind::string:
      case TokenKind::fstring:
        line += ' ';
        detail::append_quoted(line, symbols.text(token.symbol));
        break;
      default: break;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  bool error = print_diagnostics(stdout, result.diagnostics, {args[0]});
  return error ? 2 : 0;
}

}  // namespace tavlo_tool
