"""The asset pack generator: turns the committed sources under assets/ into the finished pack."""
