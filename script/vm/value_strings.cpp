// The str() and repr() texts of script values, written as Python writes them.
// Containers are walked with an explicit work list, so deep nesting cannot
// overflow the native stack, and a container met again inside itself prints as
// "[...]" (or "{...}", "(...)") instead of looping.

#include <unordered_set>

#include "script/values/value_text.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm_library.h"
#include "script/vm/walk_stack.h"

namespace tavlo_script {

namespace {

// Up to this depth the walk finds a container among its own ancestors by
// scanning them; deeper ones are also kept in a set.
constexpr std::size_t kScannedDepth = 32;

// Sets need no case of their own, being dict objects that is_set() tells apart. A kind added here
// also needs brackets and an item walk in append_text, whose loop takes whatever is neither dict
// nor list for a tuple.
bool is_container(const Object* o) {
  return o->kind == ObjectKind::list || o->kind == ObjectKind::tuple || o->kind == ObjectKind::dict;
}

// Printable ASCII is copied, five characters get a backslash form, and the rest become two hex
// digits: the bytes 41 00 E9 give b'A\x00\xe9'. Reading them as unsigned matters, since a negative
// value would index kHex out of range.
void append_bytes_text(std::string& out, const BytesObj* bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "b'";
  for (std::uint32_t i = 0; i < bytes->length; ++i) {
    unsigned char c = bytes->data()[i];
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c > 0x7E) {
          out += "\\x";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('\'');
}

// The numbers are positions in detail::kBuiltinNames, so a change in that table's order must be
// carried over to this list.
bool is_class_builtin(std::uint16_t number) {
  switch (number) {
    case 2: case 6: case 7: case 8: case 9: case 11: case 21: case 25: case 27: return true;
    default: return false;
  }
}

}  // namespace

// The flag reaches only the outermost value, because append_text quotes the strings inside
// containers either way. A list of strings therefore reads the same from here and from to_repr.
std::string VM::to_string(const Value& value) const {
  std::string out;
  append_text(out, value, false);
  return out;
}

std::string VM::to_repr(const Value& value) const {
  std::string out;
  append_text(out, value, true);
  return out;
}

// Everything but the containers.
void VM::append_object_text(std::string& out, const Object* o) const {
  const auto& rows = registry_.rows();
  auto row_name = [&rows](std::int32_t row) -> std::string_view {
    // A row outside the table, such as -1, gives an empty name, and the cases below then choose
    // their own fallback.
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[row].name : std::string_view();
  };
  switch (o->kind) {
    case ObjectKind::string: {
      auto* s = static_cast<const StringObj*>(o);
      out.append(s->data(), s->length);
      return;
    }
    case ObjectKind::function: out += "<function>"; return;
    case ObjectKind::range: out += "<range>"; return;
    case ObjectKind::iterator: out += "<iterator>"; return;
    case ObjectKind::slice: out += "<slice>"; return;
    case ObjectKind::builtin: {
      std::uint16_t number = static_cast<const BuiltinObj*>(o)->number;
      // The names table holds the builtin functions first and the exception names after them, so
      // the bound is the sum of both counts.
      const char* name = number < detail::kBuiltinFunctionCount + detail::kExceptionNameCount
                             ? detail::kBuiltinNames[number]
                             : "?";
      out += is_class_builtin(number) ? "<class '" : "<built-in function ";
      out += name;
      out += is_class_builtin(number) ? "'>" : ">";
      return;
    }
    case ObjectKind::component: {
      auto* c = static_cast<const ComponentObj*>(o);
      std::string_view name;
      // A dynamic component carries its own names index, while any other holds a position in the
      // module's component list, where the names index is found.
      if (c->dynamic) {
        name = name_text(c->name);
      } else if (c->component < module_.components.size()) {
        name = name_text(module_.components[c->component].name);
      }
      out += '<';
      out += name.empty() ? std::string_view("?") : name;
      out += " of entity ";
      out += std::to_string(c->entity.index);
      out += '>';
      return;
    }
    case ObjectKind::native: {
      // The engine row names the thing far better than a names entry would.
      auto* n = static_cast<const NativeObj*>(o);
      std::string_view name = row_name(n->ref.row);
      if (name.empty()) name = name_text(n->id);
      out += '<';
      out += name.empty() ? std::string_view("native") : name;
      out += '>';
      return;
    }
    case ObjectKind::method: {
      auto* m = static_cast<const MethodObj*>(o);
      std::string_view name;
      // The engine flag decides whether the method field is an engine row or an index into
      // kMethodNames.
      if (m->engine) {
        name = row_name(m->method);
      } else if (m->method < detail::kMethodNameCount) {
        name = detail::kMethodNames[m->method];
      }
      out += "<method ";
      out += name.empty() ? std::string_view("?") : name;
      out += '>';
      return;
    }
    case ObjectKind::engine: {
      std::string_view name = row_name(static_cast<const EngineObj*>(o)->type);
      if (name.empty()) {
        out += "<engine value>";
      } else {
        out += '<';
        out += name;
        out += '>';
      }
      return;
    }
    case ObjectKind::bytes: append_bytes_text(out, static_cast<const BytesObj*>(o)); return;
    default: out += "<object>"; return;
  }
}

// A leaf is written at once; a container only gets its opening bracket and a Frame, and the loop
// resumes the top frame one item at a time. For [1, (2,)] that writes "[", "1", ", ", "(", "2",
// then ",)" as the tuple's frame ends and "]" as the list's does. The vector open and the stack
// are pushed and popped together.
void VM::append_text(std::string& out, const Value& value, bool repr) const {
  struct Frame {
    const Object* container;
    std::uint32_t index;  // next item; for dicts, next entry
    bool value_next;      // dicts: the key of entry index - 1 is written, its value is due
    bool started;         // dicts: an entry has been written
  };
  detail::WalkStack<Frame> stack;
  // Holds the open containers from the 33rd on, so finding a cycle costs at most 32 comparisons
  // and one set lookup at any depth.
  std::unordered_set<const Object*> deep;
  std::vector<const Object*> open;  // containers being written, outermost first

  // Writes a value, or opens a container and leaves its items to the loop.
  auto write = [&](const Value& v, bool quoted) {
    switch (v.tag) {
      case Tag::nil: out += "None"; return;
      case Tag::boolean: out += v.b ? "True" : "False"; return;
      case Tag::integer: out += std::to_string(v.i); return;
      case Tag::number: out += detail::format_float(v.f); return;
      case Tag::vec2:
        out += '(';
        out += detail::format_float(widen_float32(v.v.x));
        out += ", ";
        out += detail::format_float(widen_float32(v.v.y));
        out += ')';
        return;
      case Tag::entity:
        out += "<entity ";
        out += std::to_string(v.e.index);
        out += '>';
        return;
      case Tag::ref: break;
    }
    const Object* o = v.o;
    if (!o) {
      out += "None";
      return;
    }
    if (o->kind == ObjectKind::string && quoted) {
      detail::append_quoted(out, string_of(v));
      return;
    }
    if (!is_container(o)) {
      append_object_text(out, o);
      return;
    }
    const char* recursion = o->kind == ObjectKind::list ? "[...]" : o->kind == ObjectKind::tuple ? "(...)" : "{...}";
    std::size_t scanned = open.size() < kScannedDepth ? open.size() : kScannedDepth;
    // Only containers still being written count as recursion. A list [1] that appears twice side
    // by side has left open before its second turn, so it prints in full both times: [[1], [1]].
    for (std::size_t i = 0; i < scanned; ++i) {
      if (open[i] == o) {
        out += recursion;
        return;
      }
    }
    if (deep.count(o)) {
      out += recursion;
      return;
    }
    if (o->kind == ObjectKind::dict) {
      auto* d = static_cast<const DictObj*>(o);
      // Empty dicts and sets return without a frame. An empty set must be caught here, since the
      // loop's braces would make it look like a dict.
      if (d->live == 0) {
        out += d->is_set() ? "set()" : "{}";
        return;
      }
      out += '{';
    } else {
      out += o->kind == ObjectKind::list ? '[' : '(';
    }
    // This tests the size before the push, and the loop's erase tests it before the pop. The 33rd
    // container goes in at size 32 and comes out at size 33, so the two conditions have to change
    // together.
    if (open.size() >= kScannedDepth) deep.insert(o);
    open.push_back(o);
    stack.push(Frame{o, 0, false, false});
  };

  write(value, repr);
  while (!stack.empty()) {
    Frame& f = stack.top();
    const Object* o = f.container;
    std::uint32_t i = f.index;
    if (o->kind == ObjectKind::dict) {
      auto* d = static_cast<const DictObj*>(o);
      if (f.value_next) {
        // The frame is brought up to date before write is called and not touched afterwards,
        // because write may push a new frame on the same stack.
        f.value_next = false;
        out += ": ";
        // The index already points past the entry whose key was written, hence the step back by
        // one.
        write(d->entries[i - 1].value, true);
        continue;
      }
      while (i < d->used && d->entries[i].state != 1) ++i;
      if (i < d->used) {
        f.index = i + 1;
        f.value_next = !d->is_set();
        // A test for i > 0 would not do here: when entry 0 is skipped for its state, the first
        // entry written has a higher index and would get a leading comma.
        if (f.started) out += ", ";
        f.started = true;
        write(d->entries[i].key, true);
        continue;
      }
      out += '}';
    } else {
      bool is_list = o->kind == ObjectKind::list;
      std::uint32_t count = is_list ? static_cast<const ListObj*>(o)->length : static_cast<const TupleObj*>(o)->count;
      if (i < count) {
        f.index = i + 1;
        if (i > 0) out += ", ";
        write(is_list ? static_cast<const ListObj*>(o)->items[i] : static_cast<const TupleObj*>(o)->items()[i], true);
        continue;
      }
      // A tuple of one item needs the trailing comma, as in (5,), while an empty one closes as ().
      out += is_list ? "]" : count == 1 ? ",)" : ")";
    }
    if (open.size() > kScannedDepth) deep.erase(o);
    open.pop_back();
    stack.pop();
  }
}

// Lines and sources are pushed in pairs, so that both vectors keep the same length and index. With
// nothing pending, the open flag stays as it was.
void VM::flush_pending_output() {
  if (pending_output_.empty()) return;
  output_lines_.push_back(std::move(pending_output_));
  line_sources_.push_back(current_source_);
  // A moved-from string has unspecified content, so it is cleared before more text is collected in
  // it.
  pending_output_.clear();
  output_line_open_ = true;
}

}  // namespace tavlo_script
