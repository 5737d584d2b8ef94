# ticks: tick:12 finish
# Float matrices as nested lists, multiplied the plain triple-loop way, as a
# game's transforms, influence maps or small neural steering nets would be.

SIZE = 64
checksum = 0


def make_matrix(size, shift):
    rows = []
    for i in range(size):
        row = []
        for j in range(size):
            row.append(((i * 7 + j * 3 + shift) % 11) / 10.0 - 0.5)
        rows.append(row)
    return rows


def multiply(a, b):
    count = len(a)
    inner = len(b)
    width = len(b[0])
    result = []
    for i in range(count):
        row_a = a[i]
        row = [0.0] * width
        for j in range(width):
            total = 0.0
            for k in range(inner):
                total += row_a[k] * b[k][j]
            row[j] = total
        result.append(row)
    return result


left = make_matrix(SIZE, 1)
right = make_matrix(SIZE, 4)
ticks = 0


def tick():
    global checksum, ticks
    ticks += 1
    product = multiply(left, right)
    square = multiply(product, make_matrix(SIZE, ticks))
    for row in square:
        for value in row:
            checksum += int((value * 1000.0) // 1.0)


def finish():
    print("checksum", checksum)
