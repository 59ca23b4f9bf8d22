// none.cpp: keeps a library with no other sources buildable.
