"""Stand-in for wx.xrc: the forms import it but use nothing from it."""
