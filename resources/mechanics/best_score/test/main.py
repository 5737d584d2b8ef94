"""Each press of the space bar scores a point."""


def update():
    if input.keyboard.space.pressed:
        best_score.add(1)
    if input.keyboard.r.pressed:
        best_score.reset()
