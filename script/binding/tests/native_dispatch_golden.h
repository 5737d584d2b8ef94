/*
 * Holds one long text constant, the expected transcript of a walk over the engine interface table,
 * and no logic of its own. Each row gives six results in a fixed order: a plain call, a call on an
 * entity, a call on a buffer, a read, a write followed by a second read, and a count. An answer is
 * either "ok" with the value printed in Python style, or "error" with the message, which may be
 * empty. Since the ways share state within a row, a later line can depend on an earlier one, so
 * their order is part of the record.
 */
#pragma once
// What every row of the engine interface table answered to native_dispatch_test's
// calls, reads, writes and counts, recorded when the dispatch still compared
// names in chains of tests. Each row: its index and name, then one line per way
// of reaching it; "[live N, log N, quads N]" counts what the handler left in the
// World and the frame, in the order the ways ran on the row's one game.

namespace tavlo_script::golden {

// Everything between the parentheses is data, including the double space of an empty error message
// and the final newline; a comment placed there would become text. The golden delimiter lets
// values such as (0.0, 0.0) contain parentheses without ending the literal. Rows are told apart by
// index, as names repeat: pos is 26, 32 and 156. Bracketed counts accumulate within a row:
// draw.rect has quads 1 after the call, still 1 after the refused entity call, then 2 after the
// buffer call. Likewise random.random gives 0.747… and then 0.450…, so dropping or reordering a
// way changes later lines.
inline constexpr const char* kNativeDispatch = R"golden(0 world
  call      error world is not part of the engine yet [live 1, log 0, quads 0]
  on entity error world is not an entity method yet [live 1, log 0, quads 0]
  on buffer error world is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
1 time
  call      error time is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error time is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
2 input
  call      error input is not part of the engine yet [live 1, log 0, quads 0]
  on entity error input is not an entity method yet [live 1, log 0, quads 0]
  on buffer error input is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error input is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
3 screen
  call      error screen is not part of the engine yet [live 1, log 0, quads 0]
  on entity error screen is not an entity method yet [live 1, log 0, quads 0]
  on buffer error screen is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error screen is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
4 random
  call      error random is not part of the engine yet [live 1, log 0, quads 0]
  on entity error random is not an entity method yet [live 1, log 0, quads 0]
  on buffer error random is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
5 storage
  call      error storage is not part of the engine yet [live 1, log 0, quads 0]
  on entity error storage is not an entity method yet [live 1, log 0, quads 0]
  on buffer error storage is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error storage is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
6 draw
  call      error draw is not part of the engine yet [live 1, log 0, quads 0]
  on entity error draw is not an entity method yet [live 1, log 0, quads 0]
  on buffer error draw is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error draw is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
7 render
  call      error render is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error render is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
8 net
  call      error net is not part of the engine yet [live 1, log 0, quads 0]
  on entity error net is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
9 math
  call      error math is not part of the engine yet [live 1, log 0, quads 0]
  on entity error math is not an entity method yet [live 1, log 0, quads 0]
  on buffer error math is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
10 world.spawn
  call      error world.spawn cannot set 'fill': a component is a dict or a bool [live 1, log 0, quads 0]
  on entity error world.spawn cannot set 'fill': a component is a dict or a bool [live 1, log 0, quads 0]
  on buffer error world.spawn cannot set 'fill': a component is a dict or a bool [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world.spawn is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
11 world.destroy
  call      error world.destroy needs an entity [live 1, log 0, quads 0]
  on entity error world.destroy needs an entity [live 1, log 0, quads 0]
  on buffer error world.destroy needs an entity [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world.destroy is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
12 world.all
  call      ok (<entity 1>,) [live 1, log 0, quads 0]
  on entity ok (<entity 1>,) [live 1, log 0, quads 0]
  on buffer ok (<entity 1>,) [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world.all is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
13 world.get
  call      ok <entity 0> [live 1, log 0, quads 0]
  on entity ok <entity 0> [live 1, log 0, quads 0]
  on buffer ok <entity 0> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world.get is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
14 world.near
  call      ok () [live 1, log 0, quads 0]
  on entity ok () [live 1, log 0, quads 0]
  on buffer ok () [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world.near is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
15 world.pick
  call      ok () [live 1, log 0, quads 0]
  on entity ok () [live 1, log 0, quads 0]
  on buffer ok () [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error world.pick is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
16 time.frame
  call      error time.frame is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time.frame is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time.frame is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error time.frame is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
17 time.t
  call      error time.t is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time.t is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time.t is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     error time.t is read-only [live 1, log 0, quads 0], reads ok 0.0 [live 1, log 0, quads 0]
  count     no
18 time.dt
  call      error time.dt is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time.dt is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time.dt is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.033333335 [live 1, log 0, quads 0]
  write     error time.dt is read-only [live 1, log 0, quads 0], reads ok 0.033333335 [live 1, log 0, quads 0]
  count     no
19 time.fps
  call      error time.fps is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time.fps is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time.fps is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 30 [live 1, log 0, quads 0]
  write     error time.fps is read-only [live 1, log 0, quads 0], reads ok 30 [live 1, log 0, quads 0]
  count     no
20 screen.width
  call      error screen.width is not part of the engine yet [live 1, log 0, quads 0]
  on entity error screen.width is not an entity method yet [live 1, log 0, quads 0]
  on buffer error screen.width is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 320 [live 1, log 0, quads 0]
  write     error screen.width is read-only [live 1, log 0, quads 0], reads ok 320 [live 1, log 0, quads 0]
  count     no
21 screen.height
  call      error screen.height is not part of the engine yet [live 1, log 0, quads 0]
  on entity error screen.height is not an entity method yet [live 1, log 0, quads 0]
  on buffer error screen.height is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 180 [live 1, log 0, quads 0]
  write     error screen.height is read-only [live 1, log 0, quads 0], reads ok 180 [live 1, log 0, quads 0]
  count     no
22 input.keyboard
  call      error input.keyboard is not part of the engine yet [live 1, log 0, quads 0]
  on entity error input.keyboard is not an entity method yet [live 1, log 0, quads 0]
  on buffer error input.keyboard is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error input.keyboard is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
23 input.mouse
  call      error input.mouse is not part of the engine yet [live 1, log 0, quads 0]
  on entity error input.mouse is not an entity method yet [live 1, log 0, quads 0]
  on buffer error input.mouse is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error input.mouse is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
24 input.touches
  call      error input.touches is not part of the engine yet [live 1, log 0, quads 0]
  on entity error input.touches is not an entity method yet [live 1, log 0, quads 0]
  on buffer error input.touches is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error input.touches is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     ok 0
25 input.gamepads
  call      error input.gamepads is not part of the engine yet [live 1, log 0, quads 0]
  on entity error input.gamepads is not an entity method yet [live 1, log 0, quads 0]
  on buffer error input.gamepads is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error input.gamepads is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     ok 4
26 pos
  call      error pos is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pos is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pos is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error pos is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
27 start_pos
  call      error start_pos is not part of the engine yet [live 1, log 0, quads 0]
  on entity error start_pos is not an entity method yet [live 1, log 0, quads 0]
  on buffer error start_pos is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error start_pos is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
28 present
  call      error present is not part of the engine yet [live 1, log 0, quads 0]
  on entity error present is not an entity method yet [live 1, log 0, quads 0]
  on buffer error present is not part of the engine yet [live 1, log 0, quads 0]
  read      ok True [live 1, log 0, quads 0]
  write     error present is read-only [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
29 wheel
  call      error wheel is not part of the engine yet [live 1, log 0, quads 0]
  on entity error wheel is not an entity method yet [live 1, log 0, quads 0]
  on buffer error wheel is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     error wheel is read-only [live 1, log 0, quads 0], reads ok 0.0 [live 1, log 0, quads 0]
  count     no
30 delta
  call      error delta is not part of the engine yet [live 1, log 0, quads 0]
  on entity error delta is not an entity method yet [live 1, log 0, quads 0]
  on buffer error delta is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error delta is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
31 text
  call      error text is not part of the engine yet [live 1, log 0, quads 0]
  on entity error text is not an entity method yet [live 1, log 0, quads 0]
  on buffer error text is not part of the engine yet [live 1, log 0, quads 0]
  read      ok '' [live 1, log 0, quads 0]
  write     error text is read-only [live 1, log 0, quads 0], reads ok '' [live 1, log 0, quads 0]
  count     no
32 pos
  call      error pos is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pos is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pos is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error pos is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
33 start_pos
  call      error start_pos is not part of the engine yet [live 1, log 0, quads 0]
  on entity error start_pos is not an entity method yet [live 1, log 0, quads 0]
  on buffer error start_pos is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error start_pos is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
34 present
  call      error present is not part of the engine yet [live 1, log 0, quads 0]
  on entity error present is not an entity method yet [live 1, log 0, quads 0]
  on buffer error present is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error present is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
35 frames
  call      error frames is not part of the engine yet [live 1, log 0, quads 0]
  on entity error frames is not an entity method yet [live 1, log 0, quads 0]
  on buffer error frames is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error frames is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
36 count
  call      error count is not part of the engine yet [live 1, log 0, quads 0]
  on entity error count is not an entity method yet [live 1, log 0, quads 0]
  on buffer error count is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error count is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
37 delta
  call      error delta is not part of the engine yet [live 1, log 0, quads 0]
  on entity error delta is not an entity method yet [live 1, log 0, quads 0]
  on buffer error delta is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error delta is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
38 id
  call      error id is not part of the engine yet [live 1, log 0, quads 0]
  on entity error id is not an entity method yet [live 1, log 0, quads 0]
  on buffer error id is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error id is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
39 pressure
  call      error pressure is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pressure is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pressure is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     error pressure is read-only [live 1, log 0, quads 0], reads ok 0.0 [live 1, log 0, quads 0]
  count     no
40 started
  call      error started is not part of the engine yet [live 1, log 0, quads 0]
  on entity error started is not an entity method yet [live 1, log 0, quads 0]
  on buffer error started is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error started is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
41 ended
  call      error ended is not part of the engine yet [live 1, log 0, quads 0]
  on entity error ended is not an entity method yet [live 1, log 0, quads 0]
  on buffer error ended is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error ended is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
42 connected
  call      error connected is not part of the engine yet [live 1, log 0, quads 0]
  on entity error connected is not an entity method yet [live 1, log 0, quads 0]
  on buffer error connected is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error connected is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
43 left_stick
  call      error left_stick is not part of the engine yet [live 1, log 0, quads 0]
  on entity error left_stick is not an entity method yet [live 1, log 0, quads 0]
  on buffer error left_stick is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error left_stick is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
44 right_stick
  call      error right_stick is not part of the engine yet [live 1, log 0, quads 0]
  on entity error right_stick is not an entity method yet [live 1, log 0, quads 0]
  on buffer error right_stick is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error right_stick is read-only [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
45 down
  call      error down is not part of the engine yet [live 1, log 0, quads 0]
  on entity error down is not an entity method yet [live 1, log 0, quads 0]
  on buffer error down is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error down is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
46 pressed
  call      error pressed is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pressed is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pressed is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error pressed is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
47 released
  call      error released is not part of the engine yet [live 1, log 0, quads 0]
  on entity error released is not an entity method yet [live 1, log 0, quads 0]
  on buffer error released is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error released is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
48 value
  call      error value is not part of the engine yet [live 1, log 0, quads 0]
  on entity error value is not an entity method yet [live 1, log 0, quads 0]
  on buffer error value is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error value is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
49 start_pos
  call      error start_pos is not part of the engine yet [live 1, log 0, quads 0]
  on entity error start_pos is not an entity method yet [live 1, log 0, quads 0]
  on buffer error start_pos is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error start_pos is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
50 frames
  call      error frames is not part of the engine yet [live 1, log 0, quads 0]
  on entity error frames is not an entity method yet [live 1, log 0, quads 0]
  on buffer error frames is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error frames is read-only [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
51 random.random
  call      ok 0.7474827780388296 [live 1, log 0, quads 0]
  on entity error random.random is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.45001747412607074 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random.random is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
52 random.randint
  call      ok 1 [live 1, log 0, quads 0]
  on entity error random.randint is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random.randint is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
53 random.seed
  call      ok None [live 1, log 0, quads 0]
  on entity error random.seed is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random.seed is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
54 random.choice
  call      error random.choice needs a sequence [live 1, log 0, quads 0]
  on entity error random.choice is not an entity method yet [live 1, log 0, quads 0]
  on buffer error random.choice needs a sequence [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random.choice is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
55 random.uniform
  call      ok 1.0 [live 1, log 0, quads 0]
  on entity error random.uniform is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random.uniform is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
56 random.shuffle
  call      error random.shuffle needs a list [live 1, log 0, quads 0]
  on entity error random.shuffle is not an entity method yet [live 1, log 0, quads 0]
  on buffer error random.shuffle needs a list [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error random.shuffle is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
57 storage.save
  call      ok None [live 1, log 0, quads 0]
  on entity error storage.save is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error storage.save is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
58 storage.load
  call      ok None [live 1, log 0, quads 0]
  on entity error storage.load is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error storage.load is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
59 storage.has
  call      ok False [live 1, log 0, quads 0]
  on entity error storage.has is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok False [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error storage.has is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
60 storage.delete
  call      ok None [live 1, log 0, quads 0]
  on entity error storage.delete is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error storage.delete is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
61 storage.clear
  call      ok None [live 1, log 0, quads 0]
  on entity error storage.clear is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error storage.clear is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
62 draw.line
  call      ok None [live 1, log 0, quads 0]
  on entity error draw.line is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error draw.line is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
63 draw.rect
  call      ok None [live 1, log 0, quads 1]
  on entity error draw.rect is not an entity method yet [live 1, log 0, quads 1]
  on buffer ok None [live 1, log 0, quads 2]
  read      error  [live 1, log 0, quads 2]
  write     error draw.rect is read-only [live 1, log 0, quads 2], reads error  [live 1, log 0, quads 2]
  count     no
64 draw.circle
  call      ok None [live 1, log 0, quads 12]
  on entity error draw.circle is not an entity method yet [live 1, log 0, quads 12]
  on buffer ok None [live 1, log 0, quads 24]
  read      error  [live 1, log 0, quads 24]
  write     error draw.circle is read-only [live 1, log 0, quads 24], reads error  [live 1, log 0, quads 24]
  count     no
65 draw.triangle
  call      ok None [live 1, log 0, quads 1]
  on entity error draw.triangle is not an entity method yet [live 1, log 0, quads 1]
  on buffer ok None [live 1, log 0, quads 2]
  read      error  [live 1, log 0, quads 2]
  write     error draw.triangle is read-only [live 1, log 0, quads 2], reads error  [live 1, log 0, quads 2]
  count     no
66 draw.polyline
  call      ok None [live 1, log 0, quads 0]
  on entity error draw.polyline is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error draw.polyline is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
67 render.enabled
  call      error render.enabled is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render.enabled is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render.enabled is not part of the engine yet [live 1, log 0, quads 0]
  read      ok True [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
68 render.bloom
  call      error render.bloom is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render.bloom is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render.bloom is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error render.bloom is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
69 render.scanlines
  call      error render.scanlines is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render.scanlines is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render.scanlines is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error render.scanlines is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
70 render.curvature
  call      error render.curvature is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render.curvature is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render.curvature is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error render.curvature is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
71 render.vignette
  call      error render.vignette is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render.vignette is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render.vignette is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error render.vignette is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
72 render.aberration
  call      error render.aberration is not part of the engine yet [live 1, log 0, quads 0]
  on entity error render.aberration is not an entity method yet [live 1, log 0, quads 0]
  on buffer error render.aberration is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error render.aberration is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
73 enabled
  call      error enabled is not part of the engine yet [live 1, log 0, quads 0]
  on entity error enabled is not an entity method yet [live 1, log 0, quads 0]
  on buffer error enabled is not part of the engine yet [live 1, log 0, quads 0]
  read      error unknown render effect [live 1, log 0, quads 0]
  write     error unknown render effect [live 1, log 0, quads 0], reads error unknown render effect [live 1, log 0, quads 0]
  count     no
74 intensity
  call      error intensity is not part of the engine yet [live 1, log 0, quads 0]
  on entity error intensity is not an entity method yet [live 1, log 0, quads 0]
  on buffer error intensity is not part of the engine yet [live 1, log 0, quads 0]
  read      error unknown render effect [live 1, log 0, quads 0]
  write     error unknown render effect [live 1, log 0, quads 0], reads error unknown render effect [live 1, log 0, quads 0]
  count     no
75 <button>
  call      error <button> is not part of the engine yet [live 1, log 0, quads 0]
  on entity error <button> is not an entity method yet [live 1, log 0, quads 0]
  on buffer error <button> is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error <button> is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
76 Sprite
  call      ok <Sprite> [live 1, log 1, quads 0]
  on entity error Sprite is not an entity method yet [live 1, log 1, quads 0]
  on buffer ok <Sprite> [live 1, log 2, quads 0]
  read      error  [live 1, log 2, quads 0]
  write     error Sprite is read-only [live 1, log 2, quads 0], reads error  [live 1, log 2, quads 0]
  count     no
77 Text
  call      ok <Text> [live 1, log 0, quads 0]
  on entity error Text is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Text> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Text is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
78 Rect
  call      ok <Rect> [live 1, log 0, quads 0]
  on entity error Rect is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Rect> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Rect is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
79 Circle
  call      ok <Circle> [live 1, log 0, quads 0]
  on entity error Circle is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Circle> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Circle is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
80 Line
  call      ok <Line> [live 1, log 0, quads 0]
  on entity error Line is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Line> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Line is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
81 Triangle
  call      ok <Triangle> [live 1, log 0, quads 0]
  on entity error Triangle is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Triangle> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Triangle is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
82 Polyline
  call      ok <Polyline> [live 1, log 0, quads 0]
  on entity error Polyline is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Polyline> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Polyline is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
83 GridBody
  call      ok <GridBody> [live 1, log 0, quads 0]
  on entity error GridBody is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <GridBody> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error GridBody is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
84 GridMap
  call      ok <GridMap> [live 1, log 0, quads 0]
  on entity error GridMap is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <GridMap> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error GridMap is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
85 Camera
  call      ok <Camera> [live 1, log 0, quads 0]
  on entity error Camera is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Camera> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Camera is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
86 Color
  call      ok <Color> [live 1, log 0, quads 0]
  on entity error Color is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Color> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Color is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
87 Sound
  call      error extra keyword arguments given [live 1, log 0, quads 0]
  on entity error Sound is not an entity method yet [live 1, log 0, quads 0]
  on buffer error extra keyword arguments given [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Sound is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
88 Music
  call      error extra keyword arguments given [live 1, log 0, quads 0]
  on entity error Music is not an entity method yet [live 1, log 0, quads 0]
  on buffer error extra keyword arguments given [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Music is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
89 FloatBuffer
  call      ok <FloatBuffer> [live 1, log 0, quads 0]
  on entity error FloatBuffer is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <FloatBuffer> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error FloatBuffer is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
90 IntBuffer
  call      ok <IntBuffer> [live 1, log 0, quads 0]
  on entity error IntBuffer is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <IntBuffer> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error IntBuffer is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
91 Mesh
  call      error Mesh needs points= or vertices= [live 1, log 0, quads 0]
  on entity error Mesh is not an entity method yet [live 1, log 0, quads 0]
  on buffer error Mesh needs points= or vertices= [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Mesh is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
92 Vector2
  call      ok <Vector2> [live 1, log 0, quads 0]
  on entity error Vector2 is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Vector2> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Vector2 is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
93 Vector2i
  call      ok <Vector2i> [live 1, log 0, quads 0]
  on entity error Vector2i is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Vector2i> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Vector2i is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
94 Vector3
  call      ok <Vector3> [live 1, log 0, quads 0]
  on entity error Vector3 is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Vector3> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Vector3 is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
95 Vector3i
  call      ok <Vector3i> [live 1, log 0, quads 0]
  on entity error Vector3i is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Vector3i> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Vector3i is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
96 Vector4
  call      ok <Vector4> [live 1, log 0, quads 0]
  on entity error Vector4 is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Vector4> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Vector4 is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
97 Vector4i
  call      ok <Vector4i> [live 1, log 0, quads 0]
  on entity error Vector4i is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok <Vector4i> [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error Vector4i is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
98 x
  call      error x is not part of the engine yet [live 1, log 0, quads 0]
  on entity error x is not an entity method yet [live 1, log 0, quads 0]
  on buffer error x is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error x is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
99 y
  call      error y is not part of the engine yet [live 1, log 0, quads 0]
  on entity error y is not an entity method yet [live 1, log 0, quads 0]
  on buffer error y is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error y is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
100 rotation
  call      error rotation is not part of the engine yet [live 1, log 0, quads 0]
  on entity error rotation is not an entity method yet [live 1, log 0, quads 0]
  on buffer error rotation is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error rotation is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
101 scale
  call      error scale is not part of the engine yet [live 1, log 0, quads 0]
  on entity error scale is not an entity method yet [live 1, log 0, quads 0]
  on buffer error scale is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error scale is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
102 layer
  call      error layer is not part of the engine yet [live 1, log 0, quads 0]
  on entity error layer is not an entity method yet [live 1, log 0, quads 0]
  on buffer error layer is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error layer is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
103 visible
  call      error visible is not part of the engine yet [live 1, log 0, quads 0]
  on entity error visible is not an entity method yet [live 1, log 0, quads 0]
  on buffer error visible is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error visible is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
104 is_visible
  call      error is_visible is not part of the engine yet [live 1, log 0, quads 0]
  on entity error is_visible is not an entity method yet [live 1, log 0, quads 0]
  on buffer error is_visible is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error is_visible is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
105 name
  call      error name is not part of the engine yet [live 1, log 0, quads 0]
  on entity error name is not an entity method yet [live 1, log 0, quads 0]
  on buffer error name is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error name is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
106 color
  call      error color is not part of the engine yet [live 1, log 0, quads 0]
  on entity error color is not an entity method yet [live 1, log 0, quads 0]
  on buffer error color is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error color is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
107 flip
  call      error flip is not part of the engine yet [live 1, log 0, quads 0]
  on entity error flip is not an entity method yet [live 1, log 0, quads 0]
  on buffer error flip is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error flip is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
108 parent
  call      error parent is not part of the engine yet [live 1, log 0, quads 0]
  on entity error parent is not an entity method yet [live 1, log 0, quads 0]
  on buffer error parent is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error parent is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
109 children
  call      error children is not part of the engine yet [live 1, log 0, quads 0]
  on entity error children is not an entity method yet [live 1, log 0, quads 0]
  on buffer error children is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error children is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
110 sprite
  call      error sprite is not part of the engine yet [live 1, log 0, quads 0]
  on entity error sprite is not an entity method yet [live 1, log 0, quads 0]
  on buffer error sprite is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error sprite is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
111 text
  call      error text is not part of the engine yet [live 1, log 0, quads 0]
  on entity error text is not an entity method yet [live 1, log 0, quads 0]
  on buffer error text is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error text is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
112 mesh
  call      error mesh is not part of the engine yet [live 1, log 0, quads 0]
  on entity error mesh is not an entity method yet [live 1, log 0, quads 0]
  on buffer error mesh is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error mesh is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
113 sound
  call      error sound is not part of the engine yet [live 1, log 0, quads 0]
  on entity error sound is not an entity method yet [live 1, log 0, quads 0]
  on buffer error sound is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error sound is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
114 music
  call      error music is not part of the engine yet [live 1, log 0, quads 0]
  on entity error music is not an entity method yet [live 1, log 0, quads 0]
  on buffer error music is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error music is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
115 camera
  call      error camera is not part of the engine yet [live 1, log 0, quads 0]
  on entity error camera is not an entity method yet [live 1, log 0, quads 0]
  on buffer error camera is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error camera is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
116 body
  call      error body is not part of the engine yet [live 1, log 0, quads 0]
  on entity error body is not an entity method yet [live 1, log 0, quads 0]
  on buffer error body is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error body is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
117 map
  call      error map is not part of the engine yet [live 1, log 0, quads 0]
  on entity error map is not an entity method yet [live 1, log 0, quads 0]
  on buffer error map is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error map is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
118 animation
  call      error animation is not part of the engine yet [live 1, log 0, quads 0]
  on entity error animation is not an entity method yet [live 1, log 0, quads 0]
  on buffer error animation is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error animation is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
119 tweens
  call      error tweens is not part of the engine yet [live 1, log 0, quads 0]
  on entity error tweens is not an entity method yet [live 1, log 0, quads 0]
  on buffer error tweens is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error tweens is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
120 animations
  call      error animations is not part of the engine yet [live 1, log 0, quads 0]
  on entity error animations is not an entity method yet [live 1, log 0, quads 0]
  on buffer error animations is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error animations is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
121 has
  call      error has is not part of the engine yet [live 1, log 0, quads 0]
  on entity ok False [live 1, log 0, quads 0]
  on buffer error has is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error has is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
122 all
  call      error all is not part of the engine yet [live 1, log 0, quads 0]
  on entity ok () [live 1, log 0, quads 0]
  on buffer error all is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error all is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
123 tween
  call      error tween is not part of the engine yet [live 1, log 0, quads 0]
  on entity error tween requires a property [live 1, log 0, quads 0]
  on buffer error tween is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error tween is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
124 animate
  call      error animate is not part of the engine yet [live 1, log 0, quads 0]
  on entity ok None [live 1, log 0, quads 0]
  on buffer error animate is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error animate is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
125 volume
  call      error volume is not part of the engine yet [live 1, log 0, quads 0]
  on entity error volume is not an entity method yet [live 1, log 0, quads 0]
  on buffer error volume is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
126 pan
  call      error pan is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pan is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pan is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
127 time
  call      error time is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
128 duration
  call      error duration is not part of the engine yet [live 1, log 0, quads 0]
  on entity error duration is not an entity method yet [live 1, log 0, quads 0]
  on buffer error duration is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 1, quads 0], reads ok 0.0 [live 1, log 1, quads 0]
  count     no
129 loop
  call      error loop is not part of the engine yet [live 1, log 0, quads 0]
  on entity error loop is not an entity method yet [live 1, log 0, quads 0]
  on buffer error loop is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
130 delay
  call      error delay is not part of the engine yet [live 1, log 0, quads 0]
  on entity error delay is not an entity method yet [live 1, log 0, quads 0]
  on buffer error delay is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
131 pitch
  call      error pitch is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pitch is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pitch is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
132 finished
  call      error finished is not part of the engine yet [live 1, log 0, quads 0]
  on entity error finished is not an entity method yet [live 1, log 0, quads 0]
  on buffer error finished is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
133 volume
  call      error volume is not part of the engine yet [live 1, log 0, quads 0]
  on entity error volume is not an entity method yet [live 1, log 0, quads 0]
  on buffer error volume is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
134 pan
  call      error pan is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pan is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pan is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
135 time
  call      error time is not part of the engine yet [live 1, log 0, quads 0]
  on entity error time is not an entity method yet [live 1, log 0, quads 0]
  on buffer error time is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 1, quads 0], reads ok 0.0 [live 1, log 1, quads 0]
  count     no
136 duration
  call      error duration is not part of the engine yet [live 1, log 0, quads 0]
  on entity error duration is not an entity method yet [live 1, log 0, quads 0]
  on buffer error duration is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
137 loop
  call      error loop is not part of the engine yet [live 1, log 0, quads 0]
  on entity error loop is not an entity method yet [live 1, log 0, quads 0]
  on buffer error loop is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
138 finished
  call      error finished is not part of the engine yet [live 1, log 0, quads 0]
  on entity error finished is not an entity method yet [live 1, log 0, quads 0]
  on buffer error finished is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     ok None [live 1, log 1, quads 0], reads ok False [live 1, log 1, quads 0]
  count     no
139 tempo
  call      error tempo is not part of the engine yet [live 1, log 0, quads 0]
  on entity error tempo is not an entity method yet [live 1, log 0, quads 0]
  on buffer error tempo is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
140 bpm
  call      error bpm is not part of the engine yet [live 1, log 0, quads 0]
  on entity error bpm is not an entity method yet [live 1, log 0, quads 0]
  on buffer error bpm is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
141 beat
  call      error beat is not part of the engine yet [live 1, log 0, quads 0]
  on entity error beat is not an entity method yet [live 1, log 0, quads 0]
  on buffer error beat is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
142 bar
  call      error bar is not part of the engine yet [live 1, log 0, quads 0]
  on entity error bar is not an entity method yet [live 1, log 0, quads 0]
  on buffer error bar is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
143 phase
  call      error phase is not part of the engine yet [live 1, log 0, quads 0]
  on entity error phase is not an entity method yet [live 1, log 0, quads 0]
  on buffer error phase is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
144 beats_per_bar
  call      error beats_per_bar is not part of the engine yet [live 1, log 0, quads 0]
  on entity error beats_per_bar is not an entity method yet [live 1, log 0, quads 0]
  on buffer error beats_per_bar is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
145 frames_to_beat
  call      error frames_to_beat is not part of the engine yet [live 1, log 0, quads 0]
  on entity error frames_to_beat is not an entity method yet [live 1, log 0, quads 0]
  on buffer error frames_to_beat is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     no
146 channels
  call      error channels is not part of the engine yet [live 1, log 0, quads 0]
  on entity error channels is not an entity method yet [live 1, log 0, quads 0]
  on buffer error channels is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 1, quads 0]
  write     ok None [live 1, log 2, quads 0], reads ok None [live 1, log 3, quads 0]
  count     ok 0
147 index
  call      error index is not part of the engine yet [live 1, log 0, quads 0]
  on entity error index is not an entity method yet [live 1, log 0, quads 0]
  on buffer error index is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok None [live 1, log 0, quads 0]
  count     no
148 volume
  call      error volume is not part of the engine yet [live 1, log 0, quads 0]
  on entity error volume is not an entity method yet [live 1, log 0, quads 0]
  on buffer error volume is not part of the engine yet [live 1, log 0, quads 0]
  read      ok None [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok None [live 1, log 0, quads 0]
  count     no
149 zoom
  call      error zoom is not part of the engine yet [live 1, log 0, quads 0]
  on entity error zoom is not an entity method yet [live 1, log 0, quads 0]
  on buffer error zoom is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0.0 [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 1.0 [live 1, log 0, quads 0]
  count     no
150 shake
  call      ok None [live 1, log 0, quads 0]
  on entity ok None [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
151 flash
  call      ok None [live 1, log 0, quads 0]
  on entity ok None [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
152 content
  call      error content is not part of the engine yet [live 1, log 0, quads 0]
  on entity error content is not an entity method yet [live 1, log 0, quads 0]
  on buffer error content is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 'hi' [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok '' [live 1, log 0, quads 0]
  count     no
153 font
  call      error font is not part of the engine yet [live 1, log 0, quads 0]
  on entity error font is not an entity method yet [live 1, log 0, quads 0]
  on buffer error font is not part of the engine yet [live 1, log 0, quads 0]
  read      ok '' [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok '' [live 1, log 0, quads 0]
  count     no
154 color
  call      error color is not part of the engine yet [live 1, log 0, quads 0]
  on entity error color is not an entity method yet [live 1, log 0, quads 0]
  on buffer error color is not part of the engine yet [live 1, log 0, quads 0]
  read      ok <Color> [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok <Color> [live 1, log 0, quads 0]
  count     no
155 align
  call      error align is not part of the engine yet [live 1, log 0, quads 0]
  on entity error align is not an entity method yet [live 1, log 0, quads 0]
  on buffer error align is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 'left' [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok 'center' [live 1, log 0, quads 0]
  count     no
156 pos
  call      error pos is not part of the engine yet [live 1, log 0, quads 0]
  on entity error pos is not an entity method yet [live 1, log 0, quads 0]
  on buffer error pos is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
157 size
  call      error size is not part of the engine yet [live 1, log 0, quads 0]
  on entity error size is not an entity method yet [live 1, log 0, quads 0]
  on buffer error size is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
158 move
  call      error move is not part of the engine yet [live 1, log 0, quads 0]
  on entity error move is not an entity method yet [live 1, log 0, quads 0]
  on buffer error move is not part of the engine yet [live 1, log 0, quads 0]
  read      ok (0.0, 0.0) [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok (0.0, 0.0) [live 1, log 0, quads 0]
  count     no
159 mask
  call      error mask is not part of the engine yet [live 1, log 0, quads 0]
  on entity error mask is not an entity method yet [live 1, log 0, quads 0]
  on buffer error mask is not part of the engine yet [live 1, log 0, quads 0]
  read      ok () [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok (1,) [live 1, log 0, quads 0]
  count     no
160 tag
  call      error tag is not part of the engine yet [live 1, log 0, quads 0]
  on entity error tag is not an entity method yet [live 1, log 0, quads 0]
  on buffer error tag is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
161 active
  call      error active is not part of the engine yet [live 1, log 0, quads 0]
  on entity error active is not an entity method yet [live 1, log 0, quads 0]
  on buffer error active is not part of the engine yet [live 1, log 0, quads 0]
  read      ok True [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
162 wrap_x
  call      error wrap_x is not part of the engine yet [live 1, log 0, quads 0]
  on entity error wrap_x is not an entity method yet [live 1, log 0, quads 0]
  on buffer error wrap_x is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
163 wrap_y
  call      error wrap_y is not part of the engine yet [live 1, log 0, quads 0]
  on entity error wrap_y is not an entity method yet [live 1, log 0, quads 0]
  on buffer error wrap_y is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
164 rows
  call      error rows is not part of the engine yet [live 1, log 0, quads 0]
  on entity error rows is not an entity method yet [live 1, log 0, quads 0]
  on buffer error rows is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 2 [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok 2 [live 1, log 0, quads 0]
  count     no
165 columns
  call      error columns is not part of the engine yet [live 1, log 0, quads 0]
  on entity error columns is not an entity method yet [live 1, log 0, quads 0]
  on buffer error columns is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 2 [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok 2 [live 1, log 0, quads 0]
  count     no
166 set
  call      error map.set needs row= and column= [live 1, log 0, quads 0]
  on entity error map.set needs row= and column= [live 1, log 0, quads 0]
  on buffer error map.set needs row= and column= [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
167 get
  call      ok (-1, 0) [live 1, log 0, quads 0]
  on entity ok (-1, 0) [live 1, log 0, quads 0]
  on buffer ok (-1, 0) [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
168 things
  call      ok [] [live 1, log 0, quads 0]
  on entity ok [] [live 1, log 0, quads 0]
  on buffer ok [] [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
169 props
  call      ok {} [live 1, log 0, quads 0]
  on entity ok {} [live 1, log 0, quads 0]
  on buffer ok {} [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
170 hit
  call      ok False [live 1, log 0, quads 0]
  on entity ok False [live 1, log 0, quads 0]
  on buffer ok False [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
171 name
  call      error name is not part of the engine yet [live 1, log 0, quads 0]
  on entity error name is not an entity method yet [live 1, log 0, quads 0]
  on buffer error name is not part of the engine yet [live 1, log 0, quads 0]
  read      ok '' [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok '' [live 1, log 0, quads 0]
  count     no
172 frame
  call      error frame is not part of the engine yet [live 1, log 0, quads 0]
  on entity error frame is not an entity method yet [live 1, log 0, quads 0]
  on buffer error frame is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
173 playing
  call      error playing is not part of the engine yet [live 1, log 0, quads 0]
  on entity error playing is not an entity method yet [live 1, log 0, quads 0]
  on buffer error playing is not part of the engine yet [live 1, log 0, quads 0]
  read      ok True [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
174 finished
  call      error finished is not part of the engine yet [live 1, log 0, quads 0]
  on entity error finished is not an entity method yet [live 1, log 0, quads 0]
  on buffer error finished is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok False [live 1, log 0, quads 0]
  count     no
175 <tilehit>
  call      error <tilehit> is not part of the engine yet [live 1, log 0, quads 0]
  on entity error <tilehit> is not an entity method yet [live 1, log 0, quads 0]
  on buffer error <tilehit> is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error <tilehit> is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
176 row
  call      error row is not part of the engine yet [live 1, log 0, quads 0]
  on entity error row is not an entity method yet [live 1, log 0, quads 0]
  on buffer error row is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 1 [live 1, log 0, quads 0]
  write     error row is read-only [live 1, log 0, quads 0], reads ok 1 [live 1, log 0, quads 0]
  count     no
177 column
  call      error column is not part of the engine yet [live 1, log 0, quads 0]
  on entity error column is not an entity method yet [live 1, log 0, quads 0]
  on buffer error column is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 1 [live 1, log 0, quads 0]
  write     error column is read-only [live 1, log 0, quads 0], reads ok 1 [live 1, log 0, quads 0]
  count     no
178 tag
  call      error tag is not part of the engine yet [live 1, log 0, quads 0]
  on entity error tag is not an entity method yet [live 1, log 0, quads 0]
  on buffer error tag is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error tag is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
179 append
  call      error append is not part of the engine yet [live 1, log 0, quads 0]
  on entity error append is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error append is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
180 clear
  call      error clear is not part of the engine yet [live 1, log 0, quads 0]
  on entity error clear is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error clear is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
181 append
  call      error append is not part of the engine yet [live 1, log 0, quads 0]
  on entity error append is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error append is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
182 clear
  call      error clear is not part of the engine yet [live 1, log 0, quads 0]
  on entity error clear is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error clear is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
183 points
  call      error points is not part of the engine yet [live 1, log 0, quads 0]
  on entity error points is not an entity method yet [live 1, log 0, quads 0]
  on buffer error points is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
184 vertices
  call      error vertices is not part of the engine yet [live 1, log 0, quads 0]
  on entity error vertices is not an entity method yet [live 1, log 0, quads 0]
  on buffer error vertices is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
185 indices
  call      error indices is not part of the engine yet [live 1, log 0, quads 0]
  on entity error indices is not an entity method yet [live 1, log 0, quads 0]
  on buffer error indices is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
186 visible
  call      error visible is not part of the engine yet [live 1, log 0, quads 0]
  on entity error visible is not an entity method yet [live 1, log 0, quads 0]
  on buffer error visible is not part of the engine yet [live 1, log 0, quads 0]
  read      ok False [live 1, log 0, quads 0]
  write     ok None [live 1, log 0, quads 0], reads ok True [live 1, log 0, quads 0]
  count     no
187 mode
  call      error mode is not part of the engine yet [live 1, log 0, quads 0]
  on entity error mode is not an entity method yet [live 1, log 0, quads 0]
  on buffer error mode is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
188 TRIANGLES
  call      error TRIANGLES is not part of the engine yet [live 1, log 0, quads 0]
  on entity error TRIANGLES is not an entity method yet [live 1, log 0, quads 0]
  on buffer error TRIANGLES is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error TRIANGLES is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
189 QUADS
  call      error QUADS is not part of the engine yet [live 1, log 0, quads 0]
  on entity error QUADS is not an entity method yet [live 1, log 0, quads 0]
  on buffer error QUADS is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 1 [live 1, log 0, quads 0]
  write     error QUADS is read-only [live 1, log 0, quads 0], reads ok 1 [live 1, log 0, quads 0]
  count     no
190 set_vertex
  call      error vertex index out of range [live 1, log 0, quads 0]
  on entity error vertex index out of range [live 1, log 0, quads 0]
  on buffer error vertex index out of range [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
191 count
  call      ok 0 [live 1, log 0, quads 0]
  on entity ok 0 [live 1, log 0, quads 0]
  on buffer ok 0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error  [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
192 cancel
  call      ok None [live 1, log 0, quads 0]
  on entity ok None [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error cancel is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
193 cancel
  call      ok None [live 1, log 0, quads 0]
  on entity ok None [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error cancel is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
194 cancel
  call      error cancel is not part of the engine yet [live 1, log 0, quads 0]
  on entity ok None [live 1, log 0, quads 0]
  on buffer error cancel is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error cancel is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
195 struct
  call      error struct is not part of the engine yet [live 1, log 0, quads 0]
  on entity error struct is not an entity method yet [live 1, log 0, quads 0]
  on buffer error struct is not part of the engine yet [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error struct is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
196 struct.pack
  call      ok b'' [live 1, log 0, quads 0]
  on entity error struct.pack is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok b'' [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error struct.pack is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
197 struct.unpack
  call      ok () [live 1, log 0, quads 0]
  on entity error struct.unpack is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok () [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error struct.unpack is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
198 struct.calcsize
  call      ok 0 [live 1, log 0, quads 0]
  on entity error struct.calcsize is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error struct.calcsize is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
199 math.pi
  call      error math.pi is not part of the engine yet [live 1, log 0, quads 0]
  on entity error math.pi is not an entity method yet [live 1, log 0, quads 0]
  on buffer error math.pi is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 3.141592653589793 [live 1, log 0, quads 0]
  write     error math.pi is read-only [live 1, log 0, quads 0], reads ok 3.141592653589793 [live 1, log 0, quads 0]
  count     no
200 math.e
  call      error math.e is not part of the engine yet [live 1, log 0, quads 0]
  on entity error math.e is not an entity method yet [live 1, log 0, quads 0]
  on buffer error math.e is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 2.718281828459045 [live 1, log 0, quads 0]
  write     error math.e is read-only [live 1, log 0, quads 0], reads ok 2.718281828459045 [live 1, log 0, quads 0]
  count     no
201 math.sin
  call      ok 0.8414709848078965 [live 1, log 0, quads 0]
  on entity error math.sin is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.8414709848078965 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.sin is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
202 math.cos
  call      ok 0.5403023058681398 [live 1, log 0, quads 0]
  on entity error math.cos is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.5403023058681398 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.cos is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
203 math.tan
  call      ok 1.5574077246549023 [live 1, log 0, quads 0]
  on entity error math.tan is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.5574077246549023 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.tan is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
204 math.asin
  call      ok 1.5707963267948966 [live 1, log 0, quads 0]
  on entity error math.asin is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.5707963267948966 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.asin is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
205 math.acos
  call      ok 0.0 [live 1, log 0, quads 0]
  on entity error math.acos is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.acos is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
206 math.atan
  call      ok 0.7853981633974483 [live 1, log 0, quads 0]
  on entity error math.atan is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.7853981633974483 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.atan is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
207 math.atan2
  call      ok 0.7853981633974483 [live 1, log 0, quads 0]
  on entity error math.atan2 is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.7853981633974483 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.atan2 is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
208 math.sqrt
  call      ok 1.0 [live 1, log 0, quads 0]
  on entity error math.sqrt is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.sqrt is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
209 math.pow
  call      ok 1.0 [live 1, log 0, quads 0]
  on entity error math.pow is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.pow is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
210 math.exp
  call      ok 2.718281828459045 [live 1, log 0, quads 0]
  on entity error math.exp is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 2.718281828459045 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.exp is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
211 math.log
  call      ok 0.0 [live 1, log 0, quads 0]
  on entity error math.log is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.log is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
212 math.floor
  call      ok 1 [live 1, log 0, quads 0]
  on entity error math.floor is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.floor is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
213 math.ceil
  call      ok 1 [live 1, log 0, quads 0]
  on entity error math.ceil is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.ceil is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
214 math.fabs
  call      ok 1.0 [live 1, log 0, quads 0]
  on entity error math.fabs is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.fabs is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
215 math.fmod
  call      ok 0.0 [live 1, log 0, quads 0]
  on entity error math.fmod is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.fmod is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
216 math.trunc
  call      ok 1 [live 1, log 0, quads 0]
  on entity error math.trunc is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.trunc is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
217 math.radians
  call      ok 0.017453292519943295 [live 1, log 0, quads 0]
  on entity error math.radians is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.017453292519943295 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.radians is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
218 math.degrees
  call      ok 57.29577951308232 [live 1, log 0, quads 0]
  on entity error math.degrees is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 57.29577951308232 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.degrees is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
219 math.hypot
  call      ok 1.4142135623730951 [live 1, log 0, quads 0]
  on entity error math.hypot is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.4142135623730951 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.hypot is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
220 math.copysign
  call      ok 1.0 [live 1, log 0, quads 0]
  on entity error math.copysign is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.copysign is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
221 math.isnan
  call      ok False [live 1, log 0, quads 0]
  on entity error math.isnan is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok False [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.isnan is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
222 math.isinf
  call      ok False [live 1, log 0, quads 0]
  on entity error math.isinf is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok False [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.isinf is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
223 math.inf
  call      error math.inf is not part of the engine yet [live 1, log 0, quads 0]
  on entity error math.inf is not an entity method yet [live 1, log 0, quads 0]
  on buffer error math.inf is not part of the engine yet [live 1, log 0, quads 0]
  read      ok inf [live 1, log 0, quads 0]
  write     error math.inf is read-only [live 1, log 0, quads 0], reads ok inf [live 1, log 0, quads 0]
  count     no
224 math.nan
  call      error math.nan is not part of the engine yet [live 1, log 0, quads 0]
  on entity error math.nan is not an entity method yet [live 1, log 0, quads 0]
  on buffer error math.nan is not part of the engine yet [live 1, log 0, quads 0]
  read      ok nan [live 1, log 0, quads 0]
  write     error math.nan is read-only [live 1, log 0, quads 0], reads ok nan [live 1, log 0, quads 0]
  count     no
225 math.tau
  call      error math.tau is not part of the engine yet [live 1, log 0, quads 0]
  on entity error math.tau is not an entity method yet [live 1, log 0, quads 0]
  on buffer error math.tau is not part of the engine yet [live 1, log 0, quads 0]
  read      ok 6.283185307179586 [live 1, log 0, quads 0]
  write     error math.tau is read-only [live 1, log 0, quads 0], reads ok 6.283185307179586 [live 1, log 0, quads 0]
  count     no
226 math.isfinite
  call      ok True [live 1, log 0, quads 0]
  on entity error math.isfinite is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok True [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.isfinite is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
227 math.isclose
  call      ok True [live 1, log 0, quads 0]
  on entity error math.isclose is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok True [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.isclose is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
228 math.log10
  call      ok 0.0 [live 1, log 0, quads 0]
  on entity error math.log10 is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.log10 is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
229 math.log2
  call      ok 0.0 [live 1, log 0, quads 0]
  on entity error math.log2 is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 0.0 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.log2 is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
230 math.gcd
  call      ok 1 [live 1, log 0, quads 0]
  on entity error math.gcd is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.gcd is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
231 math.factorial
  call      ok 1 [live 1, log 0, quads 0]
  on entity error math.factorial is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok 1 [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.factorial is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
232 math.dist
  call      error both points must have the same dimension [live 1, log 0, quads 0]
  on entity error math.dist is not an entity method yet [live 1, log 0, quads 0]
  on buffer error both points must have the same dimension [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error math.dist is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
233 net.connect
  call      ok None [live 1, log 0, quads 0]
  on entity error net.connect is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.connect is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
234 net.host
  call      ok None [live 1, log 0, quads 0]
  on entity error net.host is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.host is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
235 net.send
  call      ok None [live 1, log 0, quads 0]
  on entity error net.send is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.send is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
236 net.broadcast
  call      ok None [live 1, log 0, quads 0]
  on entity error net.broadcast is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.broadcast is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
237 net.recv
  call      ok () [live 1, log 0, quads 0]
  on entity error net.recv is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok () [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.recv is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
238 net.disconnect
  call      ok None [live 1, log 0, quads 0]
  on entity error net.disconnect is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.disconnect is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
239 net.stop
  call      ok None [live 1, log 0, quads 0]
  on entity error net.stop is not an entity method yet [live 1, log 0, quads 0]
  on buffer ok None [live 1, log 0, quads 0]
  read      error  [live 1, log 0, quads 0]
  write     error net.stop is read-only [live 1, log 0, quads 0], reads error  [live 1, log 0, quads 0]
  count     no
240 net.status
  call      error net.status is not available [live 1, log 0, quads 0]
  on entity error net.status is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.status is not available [live 1, log 0, quads 0]
  read      ok 'disconnected' [live 1, log 0, quads 0]
  write     error net.status is read-only [live 1, log 0, quads 0], reads ok 'disconnected' [live 1, log 0, quads 0]
  count     no
241 net.error
  call      error net.error is not available [live 1, log 0, quads 0]
  on entity error net.error is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.error is not available [live 1, log 0, quads 0]
  read      ok None [live 1, log 0, quads 0]
  write     error net.error is read-only [live 1, log 0, quads 0], reads ok None [live 1, log 0, quads 0]
  count     no
242 net.joined
  call      error net.joined is not available [live 1, log 0, quads 0]
  on entity error net.joined is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.joined is not available [live 1, log 0, quads 0]
  read      ok () [live 1, log 0, quads 0]
  write     error net.joined is read-only [live 1, log 0, quads 0], reads ok () [live 1, log 0, quads 0]
  count     no
243 net.left
  call      error net.left is not available [live 1, log 0, quads 0]
  on entity error net.left is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.left is not available [live 1, log 0, quads 0]
  read      ok () [live 1, log 0, quads 0]
  write     error net.left is read-only [live 1, log 0, quads 0], reads ok () [live 1, log 0, quads 0]
  count     no
244 net.peers
  call      error net.peers is not available [live 1, log 0, quads 0]
  on entity error net.peers is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.peers is not available [live 1, log 0, quads 0]
  read      ok () [live 1, log 0, quads 0]
  write     error net.peers is read-only [live 1, log 0, quads 0], reads ok () [live 1, log 0, quads 0]
  count     no
245 net.mode
  call      error net.mode is not available [live 1, log 0, quads 0]
  on entity error net.mode is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.mode is not available [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error net.mode is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
246 net.latency
  call      error net.latency is not available [live 1, log 0, quads 0]
  on entity error net.latency is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.latency is not available [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error net.latency is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
247 net.WS
  call      error net.WS is not available [live 1, log 0, quads 0]
  on entity error net.WS is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.WS is not available [live 1, log 0, quads 0]
  read      ok 0 [live 1, log 0, quads 0]
  write     error net.WS is read-only [live 1, log 0, quads 0], reads ok 0 [live 1, log 0, quads 0]
  count     no
248 net.WSS
  call      error net.WSS is not available [live 1, log 0, quads 0]
  on entity error net.WSS is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.WSS is not available [live 1, log 0, quads 0]
  read      ok 1 [live 1, log 0, quads 0]
  write     error net.WSS is read-only [live 1, log 0, quads 0], reads ok 1 [live 1, log 0, quads 0]
  count     no
249 net.SOCKET
  call      error net.SOCKET is not available [live 1, log 0, quads 0]
  on entity error net.SOCKET is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.SOCKET is not available [live 1, log 0, quads 0]
  read      ok 2 [live 1, log 0, quads 0]
  write     error net.SOCKET is read-only [live 1, log 0, quads 0], reads ok 2 [live 1, log 0, quads 0]
  count     no
250 net.STEAM
  call      error net.STEAM is not available [live 1, log 0, quads 0]
  on entity error net.STEAM is not an entity method yet [live 1, log 0, quads 0]
  on buffer error net.STEAM is not available [live 1, log 0, quads 0]
  read      ok 3 [live 1, log 0, quads 0]
  write     error net.STEAM is read-only [live 1, log 0, quads 0], reads ok 3 [live 1, log 0, quads 0]
  count     no
251 log
  call      ok None [live 1, log 1, quads 0]
  on entity error log is not an entity method yet [live 1, log 1, quads 0]
  on buffer ok None [live 1, log 2, quads 0]
  read      error  [live 1, log 2, quads 0]
  write     error log is read-only [live 1, log 2, quads 0], reads error  [live 1, log 2, quads 0]
  count     no
)golden";

}  // namespace tavlo_script::golden
