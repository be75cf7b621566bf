#version 330 core
// The vertex stage of Device3D: the fixed-function transforms and per-vertex lighting.
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_specular;
layout(location = 4) in vec2 a_uv;

uniform int u_layout;          // 0 lit by the device, 1 pre-lit, 2 pre-transformed
uniform mat4 u_worldViewProj;  // row-vector matrices uploaded as they are: M * v is v · M
uniform mat4 u_world;
uniform mat3 u_normalMatrix;
uniform vec3 u_eye;
uniform vec4 u_viewport;       // x, y (top), width, height in pixels
uniform vec4 u_matDiffuse;
uniform vec4 u_matAmbient;
uniform vec4 u_matSpecular;
uniform vec4 u_matEmissive;
uniform float u_matPower;
uniform vec3 u_ambient;
uniform bool u_specularEnable;
uniform int u_lightCount;
uniform vec4 u_lightColor[32];
uniform vec4 u_lightPosition[32];     // xyz, w = type (1 point, 2 spot, 3 directional)
uniform vec4 u_lightDirection[32];    // unit xyz, w = range
uniform vec4 u_lightAttenuation[32];  // a0, a1, a2, falloff
uniform vec2 u_lightCone[32];         // cos(theta / 2), cos(phi / 2)

out vec4 v_diffuse;
out vec4 v_specular;
out vec2 v_uv;

void main() {
    v_uv = a_uv;
    if (u_layout == 2) {
        // Screen pixels have their centres on whole numbers, GL's on halves. The shift stops a
        // little short of a half so that edges on whole numbers never meet a pixel centre: a
        // quad from 10 to 30 covers pixels 10 to 29 whatever GL's rule for ties.
        float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
        const float shift = 0.5 - 1.0 / 64.0;
        vec2 ndc = vec2(2.0 * (a_position.x + shift - u_viewport.x) / u_viewport.z - 1.0,
                        1.0 - 2.0 * (a_position.y + shift - u_viewport.y) / u_viewport.w);
        gl_Position = vec4(ndc * w, (2.0 * a_position.z - 1.0) * w, w);
        v_diffuse = a_color;
        v_specular = a_specular;
        return;
    }
    vec4 clip = u_worldViewProj * vec4(a_position.xyz, 1.0);
    // Depth after projection runs 0..1; GL clips -w..w.
    gl_Position = vec4(clip.x, clip.y, 2.0 * clip.z - clip.w, clip.w);
    if (u_layout == 1) {
        v_diffuse = a_color;
        v_specular = a_specular;
        return;
    }
    vec3 p = (u_world * vec4(a_position.xyz, 1.0)).xyz;
    vec3 n = u_normalMatrix * a_normal;
    float nl = length(n);
    if (nl > 0.0) {
        n /= nl;
    }
    vec3 toEye = normalize(u_eye - p);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < u_lightCount; ++i) {
        int type = int(u_lightPosition[i].w);
        vec3 l;
        float attenuation = 1.0;
        if (type == 3) {
            l = -u_lightDirection[i].xyz;
        } else {
            vec3 d = u_lightPosition[i].xyz - p;
            float dist = length(d);
            if (dist > u_lightDirection[i].w) {
                continue;
            }
            l = dist > 0.0 ? d / dist : vec3(0.0);
            vec4 att = u_lightAttenuation[i];
            float a = att.x + att.y * dist + att.z * dist * dist;
            attenuation = a > 0.0 ? 1.0 / a : 1.0;
            if (type == 2) {
                float rho = dot(-l, u_lightDirection[i].xyz);
                vec2 cone = u_lightCone[i];
                if (rho <= cone.y) {
                    continue;
                }
                if (rho < cone.x) {
                    attenuation *= pow((rho - cone.y) / (cone.x - cone.y), att.w);
                }
            }
        }
        float ndl = dot(n, l);
        if (ndl <= 0.0) {
            continue;
        }
        diffuse += attenuation * ndl * u_lightColor[i].rgb;
        if (u_specularEnable && u_matPower > 0.0) {
            vec3 h = normalize(toEye + l);
            specular += attenuation * pow(max(dot(n, h), 0.0), u_matPower) * u_lightColor[i].rgb;
        }
    }
    vec3 color = u_matEmissive.rgb + u_matAmbient.rgb * u_ambient + u_matDiffuse.rgb * diffuse;
    v_diffuse = vec4(clamp(color, 0.0, 1.0), clamp(u_matDiffuse.a, 0.0, 1.0));
    v_specular = vec4(clamp(u_matSpecular.rgb * specular, 0.0, 1.0), 0.0);
}
