a = Sprite("forest/sheet", tile=(16, 0, 16, 16))
b = Sprite(tile=(16,0,16,16), name='forest/sheet.png')  # "forest/sheet"
c = ["forest/sheet", f("forest/sheet", tile = (0, 0, 16, 16))]
