#pragma once
// What the views need of a character beyond the catalogue's narrow interfaces: its type with
// the presentation settings, and the engine's object of its loaded model.

class GraphicObject;
class Wub;
class WubType;

// The character's type, or null when it has none.
WubType* typeOf(const Wub& wub);
// The loaded model's object, or null when the model is not loaded (or not the engine's).
GraphicObject* graphicObjectOf(const Wub& wub);
