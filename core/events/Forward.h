#pragma once
// Declarations of the types of later subsystems that event payloads point to. Events never own
// what these pointers name.

class AnimationCallback;
class C3dIMView;
class DebugScriptEntry;
class Entity;
class ManeuverCompletion;
class MineLayer;
class MMotion;
class NativeWindow;
class Player;
class Series;
class SkinButton;
class TreeItem;
class Wub;
class WubType;
