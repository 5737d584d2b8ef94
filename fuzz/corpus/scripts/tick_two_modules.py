import lib
score = 0
def tick():
    global score
    score = lib.bump(score)
    while score > 5:
        score -= lib.SIZE
    print(score, lib.table)
#---
SIZE = 3
table = {}
def bump(x):
    table[str(x)] = [x, x * 2]
    return x + 2
