import helper
from pkg import mod
def start():
    print(helper.f(3))
def update():
    mod.g()
#---
def f(n):
    return [i * n for i in range(n)]
#---
from . import mod
#---
import tavlo
def g():
    tavlo.log("tick")
