#version 330 core
// The fragment stage of Device3D: two texture stages, specular add and the alpha test.
in vec4 v_diffuse;
in vec4 v_specular;
in vec2 v_uv;

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform ivec3 u_colorStage[2];   // operation, argument 1, argument 2
uniform ivec3 u_alphaStage[2];
uniform int u_stagePassThrough[2];
uniform bool u_specularEnable;
uniform bool u_alphaTest;
uniform int u_alphaFunc;
uniform int u_alphaRef;

out vec4 o_color;

vec4 argument(int a, vec4 tex, vec4 current) {
    int which = a & 15;
    vec4 v = which == 0 ? v_diffuse : which == 2 ? tex : which == 4 ? v_specular : current;
    if ((a & 32) != 0) {
        v = vec4(v.a);
    }
    if ((a & 16) != 0) {
        v = vec4(1.0) - v;
    }
    return v;
}

vec4 operate(int op, vec4 a1, vec4 a2, vec4 tex, vec4 current) {
    switch (op) {
    case 2: return a1;
    case 3: return a2;
    case 4: return a1 * a2;
    case 5: return 2.0 * a1 * a2;
    case 6: return 4.0 * a1 * a2;
    case 7: return a1 + a2;
    case 8: return a1 + a2 - 0.5;
    case 9: return 2.0 * (a1 + a2 - 0.5);
    case 10: return a1 - a2;
    case 11: return a1 + a2 - a1 * a2;
    case 12: return mix(a2, a1, v_diffuse.a);
    case 13: return mix(a2, a1, tex.a);
    case 16: return mix(a2, a1, current.a);
    }
    return current;
}

bool passes(int func, int value, int reference) {
    switch (func) {
    case 1: return false;
    case 2: return value < reference;
    case 3: return value == reference;
    case 4: return value <= reference;
    case 5: return value > reference;
    case 6: return value != reference;
    case 7: return value >= reference;
    }
    return true;
}

void main() {
    vec4 current = v_diffuse;
    for (int s = 0; s < 2; ++s) {
        if (u_colorStage[s].x == 1) {
            break;
        }
        if (u_stagePassThrough[s] != 0) {
            continue;
        }
        vec4 tex = s == 0 ? texture(u_texture0, v_uv) : texture(u_texture1, v_uv);
        vec3 rgb = operate(u_colorStage[s].x, argument(u_colorStage[s].y, tex, current),
                           argument(u_colorStage[s].z, tex, current), tex, current).rgb;
        float alpha = u_alphaStage[s].x == 1 ? current.a
                      : operate(u_alphaStage[s].x, argument(u_alphaStage[s].y, tex, current),
                                argument(u_alphaStage[s].z, tex, current), tex, current).a;
        current = clamp(vec4(rgb, alpha), 0.0, 1.0);
    }
    if (u_specularEnable) {
        current.rgb = min(current.rgb + v_specular.rgb, vec3(1.0));
    }
    if (u_alphaTest && !passes(u_alphaFunc, int(current.a * 255.0 + 0.5), u_alphaRef)) {
        discard;
    }
    o_color = current;
}
