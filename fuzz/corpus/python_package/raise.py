def update():
    raise ValueError("é" * 200)
