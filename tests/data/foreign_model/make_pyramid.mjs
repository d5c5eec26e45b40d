// Writes pyramid.glb: a stand holding a square pyramid, the way an outside modelling tool would
// write one (16-bit indices, no normals, rotation as a quaternion).
//   npm ci && node make_pyramid.mjs
import { Document, NodeIO } from '@gltf-transform/core';

const doc = new Document();
const buffer = doc.createBuffer();
const positions = doc.createAccessor('corners')
  .setType('VEC3')
  .setArray(new Float32Array([
    -0.5, 0, -0.5, 0.5, 0, -0.5, 0.5, 0, 0.5, -0.5, 0, 0.5, // base
    0, 1, 0, // tip
  ]))
  .setBuffer(buffer);
const indices = doc.createAccessor('faces')
  .setType('SCALAR')
  .setArray(new Uint16Array([0, 1, 2, 0, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0]))
  .setBuffer(buffer);
const ruby = doc.createMaterial('Ruby').setBaseColorFactor([0.8, 0.1, 0.2, 1]);
const prim = doc.createPrimitive().setAttribute('POSITION', positions).setIndices(indices).setMaterial(ruby);
const mesh = doc.createMesh('Pyramid').addPrimitive(prim);

const pyramid = doc.createNode('Pyramid').setMesh(mesh)
  .setRotation([0, Math.SQRT1_2, 0, Math.SQRT1_2]) // a quarter turn about y
  .setScale([2, 3, 2]);
const stand = doc.createNode('Stand').setTranslation([0, 0.5, 0]).addChild(pyramid);
doc.createScene('Scene').addChild(stand);

await new NodeIO().write(new URL('pyramid.glb', import.meta.url).pathname, doc);
