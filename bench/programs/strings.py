# ticks: step:50 finish
# String methods and formatting: names built and taken apart again, as a game's
# labels, save lines and messages are.

total = 0


def step():
    global total
    for i in range(2000):
        name = f"unit_{i:05d}"
        label = name.upper().replace("_", "-")
        line = "%s=%d;%.2f" % (name, i, i / 7)
        fields = line.split(";")
        key, value = fields[0].split("=")
        padded = "  " + key + "  "
        score = len(label) + label.find("-") + len(fields[1]) + int(value)
        if padded.strip().startswith("unit"):
            score += 1
        if label.endswith("7"):
            score += ord(label[0])
        joined = ",".join([key, value, fields[1]])
        score += len(joined) + joined.count(",")
        message = f"{key}:{i * 3 % 17:>4}|{i / 3:8.3f}"
        score += len(message) + len(message.lower())
        total += score


def finish():
    print("checksum", total)
