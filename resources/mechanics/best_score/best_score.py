"""Score and best score: points for this run, and the best run kept between plays."""

SHOW: tune() = True  # Show the score at the top left

score = 0
best = 0


def start():
    global best
    best = storage.load("best_score.best", 0)
    if SHOW:
        world.spawn(name="best_score_label", text=Text(""), x=6, y=6, layer=100)


def add(points=1):
    """Adds points to the score; a new best is saved at once."""
    global score, best
    score += points
    if score > best:
        best = score
        storage.save("best_score.best", best)


def reset():
    """Starts the score again from 0; the best stays."""
    global score
    score = 0


def current():
    """The score of this run."""
    return score


def best_so_far():
    """The best score of every run."""
    return best


def update():
    label = world.get("best_score_label")
    if label is not None:
        label.text.content = "score " + str(score) + "   best " + str(best)
