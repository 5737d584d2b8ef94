"""A cart whose wheels are its children: they move with it and go with it."""

cart = None


def start():
    global cart
    cart = world.spawn(name="cart", shape=Rect(50, 20, fill=Color(0.5, 0.7, 1.0), pivot=(0.5, 0.5)), x=40, y=100)
    for dx in [-15, 15]:
        world.spawn(parent=cart, shape=Circle(6, fill=Color(0.3, 0.3, 0.3)), x=dx, y=12)


def update():
    global cart
    if cart is None:
        return
    cart.x += 1
    if input.keyboard.delete.pressed or cart.x > screen.width + 30:
        log("the cart had " + str(len(cart.children)) + " children")
        world.destroy(cart)
        cart = None
