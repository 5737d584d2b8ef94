# ticks: tick:25 finish
# A small stack machine written in the script itself, running a counted loop of
# arithmetic and branches: the kind of interpreter a game builds for its own
# level scripts, card effects or enemy patterns.

PUSH = 0
LOAD = 1
STORE = 2
ADD = 3
SUBTRACT = 4
MULTIPLY = 5
MODULO = 6
LESS = 7
EQUAL = 8
JUMP = 9
JUMP_IF_FALSE = 10
HALT = 11

# i = 0; total = 0; odd = 0
# while i < limit:
#     if i % 3 == 0: total = (total + i * i) % 1000003
#     else: odd = odd + i % 7
#     i = i + 1
PROGRAM = [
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
]

steps_run = 0
results = 0


def execute(code, variables):
    stack = []
    pc = 0
    steps = 0
    while True:
        op = code[pc]
        arg = code[pc + 1]
        pc += 2
        steps += 1
        if op == LOAD:
            stack.append(variables[arg])
        elif op == PUSH:
            stack.append(arg)
        elif op == STORE:
            variables[arg] = stack.pop()
        elif op == ADD:
            right = stack.pop()
            stack.append(stack.pop() + right)
        elif op == SUBTRACT:
            right = stack.pop()
            stack.append(stack.pop() - right)
        elif op == MULTIPLY:
            right = stack.pop()
            stack.append(stack.pop() * right)
        elif op == MODULO:
            right = stack.pop()
            stack.append(stack.pop() % right)
        elif op == LESS:
            right = stack.pop()
            stack.append(stack.pop() < right)
        elif op == EQUAL:
            right = stack.pop()
            stack.append(stack.pop() == right)
        elif op == JUMP:
            pc = arg
        elif op == JUMP_IF_FALSE:
            if not stack.pop():
                pc = arg
        elif op == HALT:
            return steps


ticks = 0


def tick():
    global steps_run, results, ticks
    ticks += 1
    variables = [0, 0, 0, 4000 + ticks]
    steps_run += execute(PROGRAM, variables)
    results += variables[1] + variables[2]


def finish():
    print("checksum", steps_run, results)
