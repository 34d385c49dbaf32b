// The pipeline of "text" questions: the format's adjuster, or plain text, then bounds and server check.
import { defaultsTo, required } from '../pipeline/basics';
import { submitProperty } from '../pipeline/decorators';
import { createPipeline } from '../pipeline/pipeline';
import { serverCheck } from '../pipeline/serverCheck';
import type { ValidationPipelineGenerator } from '../pipeline/types';
import { plainText } from './converters';
import { pipelinesForFormat } from './formats';
import { maxLength, minLength } from './lengths';

export const text: ValidationPipelineGenerator = (request, context) => {
  const pipeline = createPipeline().parse(defaultsTo(''));
  const adjust = request.format ? pipelinesForFormat[request.format] : undefined;
  if (adjust) adjust(pipeline, request, context);
  else pipeline.parse(plainText(request));

  if (pipeline.validators.length === 0) pipeline.validate(required);
  if (typeof request.minLength === 'number') pipeline.validate(minLength(request.minLength));
  if (typeof request.maxLength === 'number') pipeline.validate(maxLength(request.maxLength));
  // The server judges what would be sent, e.g. the trimmed text.
  if (request.checkType) pipeline.validate(submitProperty(pipeline, serverCheck({ type: request.checkType })));
  return pipeline;
};
