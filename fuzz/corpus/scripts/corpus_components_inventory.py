component Inventory:
    items: list = []
    capacity: int = 8
    owner: str

component Coin:
    value: int = 1


def pick_up(entity, coin):
    bag = entity.get(Inventory)
    if len(bag.items) < bag.capacity:
        bag.items.append(coin.get(Coin).value)
