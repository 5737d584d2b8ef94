"""A simple state machine: each entity is in one named state, counts its frames there and changes on request."""

MIN_FRAMES: tune(0, 30) = 0  # Least frames in a state


def machine(state="idle"):
    """The component of an entity with states: world.spawn(..., machine=state_machine.machine("idle"))."""
    return {"state": state, "next": "", "previous": "", "frames": 0}


def go(e, state):
    """Asks for a change of state; it happens at the start of the next frame."""
    e.machine.next = state


def state_of(e):
    """The entity's state."""
    return e.machine.state


def frames_in(e):
    """Frames the entity has spent in its state."""
    return e.machine.frames


def just_entered(e, state):
    """Whether the entity went into that state this frame."""
    return e.machine.state == state and e.machine.frames == 0


def update():
    for e in world.all("machine"):
        m = e.machine
        if m.next == m.state:
            m.next = ""
        # A request made too early waits until the state had its least frames.
        if m.next != "" and m.frames >= MIN_FRAMES:
            m.previous = m.state
            m.state = m.next
            m.next = ""
            m.frames = 0
        else:
            m.frames += 1
