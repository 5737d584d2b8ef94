# Closures as a game's scripts use them: counters and accumulators that keep
# their state in a captured list, adders and scalers made by factories, easing
# functions composed from smaller ones, callbacks kept in a dict and a list,
# and map/filter with lambdas over the results.


def make_counter(start):
    state = [start]

    def step(amount):
        state[0] += amount
        return state[0]

    return step


def make_scaler(factor, offset):
    def scale(value):
        return value * factor + offset
    return scale


def compose(outer, inner):
    def both(value):
        return outer(inner(value))
    return both


def make_cooldown(ticks):
    remaining = [0]
    fired = [0]

    def ready():
        if remaining[0] > 0:
            remaining[0] -= 1
            return False
        remaining[0] = ticks
        fired[0] += 1
        return True

    def count():
        return fired[0]

    return ready, count


def make_listeners():
    listeners = {}
    log = []

    def on(name, callback):
        if name not in listeners:
            listeners[name] = []
        listeners[name].append(callback)

    def emit(name, value):
        total = 0
        for callback in listeners.get(name, []):
            total += callback(value)
        log.append(total % 97)
        return total

    def history():
        return sum(log)

    return on, emit, history


def main():
    counters = [make_counter(k) for k in range(8)]
    scalers = [make_scaler(k % 5 + 1, k) for k in range(6)]
    chains = [compose(scalers[k], scalers[(k + 1) % 6]) for k in range(6)]
    cooldowns = [make_cooldown(k + 2) for k in range(5)]
    on, emit, history = make_listeners()
    for k in range(4):
        on("hit", make_scaler(k + 1, 0))
        on("heal", lambda v, k=k: v - k)
    on("hit", counters[0])
    total = 0
    for tick in range(300000):
        c = counters[tick % 8]
        total += c(tick % 3) % 1000
        total += chains[tick % 6](tick % 50) % 1000
        ready, _ = cooldowns[tick % 5]
        if ready():
            total += emit("hit" if tick % 2 == 0 else "heal", tick % 40)
        total %= 1000000007
    evens = list(filter(lambda v: v % 2 == 0, map(lambda c: c(0), counters)))
    fired = [count() for _, count in cooldowns]
    print("counters", [c(0) for c in counters])
    print("evens", len(evens), "fired", fired)
    print("history", history(), "total", total)


main()
