import helper
#---
x = (
