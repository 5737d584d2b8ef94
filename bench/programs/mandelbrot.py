# Float loops: the Mandelbrot set on a grid, counting the points inside.


def mandelbrot(size, limit):
    inside = 0
    escaped = 0
    for py in range(size):
        ci = 2.0 * py / size - 1.0
        for px in range(size):
            cr = 2.5 * px / size - 2.0
            zr = 0.0
            zi = 0.0
            n = 0
            while n < limit and zr * zr + zi * zi <= 4.0:
                t = zr * zr - zi * zi + cr
                zi = 2.0 * zr * zi + ci
                zr = t
                n += 1
            if n == limit:
                inside += 1
            else:
                escaped += n
    return inside, escaped


inside, escaped = mandelbrot(320, 60)
print("checksum", inside, escaped)
