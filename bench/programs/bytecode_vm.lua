-- A small stack machine written in the script itself, running a counted loop of
-- arithmetic and branches: the kind of interpreter a game builds for its own
-- level scripts, card effects or enemy patterns. Addresses are 0-based as in the
-- Python program; the code table is read one past them.

local PUSH, LOAD, STORE, ADD, SUBTRACT, MULTIPLY = 0, 1, 2, 3, 4, 5
local MODULO, LESS, EQUAL, JUMP, JUMP_IF_FALSE, HALT = 6, 7, 8, 9, 10, 11

local PROGRAM = {
  PUSH, 0, STORE, 0,
  PUSH, 0, STORE, 1,
  PUSH, 0, STORE, 2,
  LOAD, 0, LOAD, 3, LESS, 0, JUMP_IF_FALSE, 72,
  LOAD, 0, PUSH, 3, MODULO, 0, PUSH, 0, EQUAL, 0, JUMP_IF_FALSE, 50,
  LOAD, 1, LOAD, 0, LOAD, 0, MULTIPLY, 0, ADD, 0, PUSH, 1000003, MODULO, 0, STORE, 1,
  JUMP, 62,
  LOAD, 2, LOAD, 0, PUSH, 7, MODULO, 0, ADD, 0, STORE, 2,
  LOAD, 0, PUSH, 1, ADD, 0, STORE, 0,
  JUMP, 12,
  HALT, 0,
}

local function execute(code, variables)
  local stack = {}
  local top = 0
  local pc = 0
  local steps = 0
  while true do
    local op = code[pc + 1]
    local arg = code[pc + 2]
    pc = pc + 2
    steps = steps + 1
    if op == LOAD then
      top = top + 1
      stack[top] = variables[arg + 1]
    elseif op == PUSH then
      top = top + 1
      stack[top] = arg
    elseif op == STORE then
      variables[arg + 1] = stack[top]
      top = top - 1
    elseif op == ADD then
      stack[top - 1] = stack[top - 1] + stack[top]
      top = top - 1
    elseif op == SUBTRACT then
      stack[top - 1] = stack[top - 1] - stack[top]
      top = top - 1
    elseif op == MULTIPLY then
      stack[top - 1] = stack[top - 1] * stack[top]
      top = top - 1
    elseif op == MODULO then
      stack[top - 1] = stack[top - 1] % stack[top]
      top = top - 1
    elseif op == LESS then
      stack[top - 1] = stack[top - 1] < stack[top]
      top = top - 1
    elseif op == EQUAL then
      stack[top - 1] = stack[top - 1] == stack[top]
      top = top - 1
    elseif op == JUMP then
      pc = arg
    elseif op == JUMP_IF_FALSE then
      local condition = stack[top]
      top = top - 1
      if not condition then pc = arg end
    elseif op == HALT then
      return steps
    end
  end
end

local steps_run, results = 0, 0
for ticks = 1, 25 do
  local variables = {0, 0, 0, 4000 + ticks}
  steps_run = steps_run + execute(PROGRAM, variables)
  results = results + variables[2] + variables[3]
end
print("checksum " .. steps_run .. " " .. results)
