# ticks: tick:2000 finish
# A shop's ledger in string-keyed dicts: stock and prices by item name, orders
# as records naming an item and a quantity, restocking from suppliers' lists and
# a tally of sales by category, with keys both literal and built from text.

ITEMS = ["apple", "bread", "cheese", "arrow", "bow", "sword", "shield", "potion",
         "scroll", "rope", "torch", "lantern", "map", "compass", "boots", "cloak"]
CATEGORIES = {"apple": "food", "bread": "food", "cheese": "food", "arrow": "weapon",
              "bow": "weapon", "sword": "weapon", "shield": "armour", "potion": "magic",
              "scroll": "magic", "rope": "tool", "torch": "tool", "lantern": "tool",
              "map": "tool", "compass": "tool", "boots": "armour", "cloak": "armour"}
prices = {}
stock = {}
for index, item in enumerate(ITEMS):
    prices[item] = 3 + (index * 7) % 40
    stock[item] = 10
sales = {}
refused = {}
seed = 2024
money = 0


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def make_orders(count):
    orders = []
    for _ in range(count):
        item = ITEMS[next_random(len(ITEMS))]
        if next_random(8) == 0:
            item = item + "s"
        orders.append({"item": item, "qty": 1 + next_random(4), "buyer": "b" + str(next_random(50))})
    return orders


def restock():
    for item in ITEMS:
        if stock[item] < 5:
            stock[item] = stock.get(item, 0) + 12
            prices[item] += 1
        elif stock[item] > 30 and prices[item] > 2:
            prices[item] -= 1


def tick():
    global money
    for order in make_orders(60):
        item = order["item"]
        qty = order["qty"]
        if item not in stock:
            refused[item] = refused.get(item, 0) + 1
            continue
        if stock[item] < qty:
            qty = stock[item]
        if qty == 0:
            continue
        stock[item] -= qty
        money += qty * prices[item]
        key = CATEGORIES[item] + ":" + order["buyer"]
        sales[key] = sales.get(key, 0) + qty
    restock()


def finish():
    total = 0
    for key in sorted(sales):
        total = (total * 17 + sales[key] * len(key)) % 1000000007
    for item in sorted(refused):
        total += refused[item]
    print("checksum", total, money, len(sales), stock["sword"], prices["map"])
